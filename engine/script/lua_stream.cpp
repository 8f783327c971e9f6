/*
 * Forwards each stream operation to the wrapped stream. When none is wrapped, reads and writes
 * move 0 bytes, position and size report 0, and Eof reports true, so a script's read loop stops at
 * once.
 */
#include "script/lua_stream.h"

namespace vantor {

// Without a wrapped stream every call moves nothing.
int64_t TLuaStream::Read(void* buffer, int64_t count) {
    // A null buffer or a count of zero or less gets 0 before the wrapped stream is reached.
    return stream && buffer && count > 0 ? stream->Read(buffer, count) : 0;
}

int64_t TLuaStream::Write(const void* buffer, int64_t count) {
    return stream && buffer && count > 0 ? stream->Write(buffer, count) : 0;
}

int64_t TLuaStream::Pos() {
    return stream ? stream->Pos() : 0;
}

int64_t TLuaStream::Size() {
    return stream ? stream->Size() : 0;
}

int64_t TLuaStream::Seek(int64_t pos) {
    return stream ? stream->Seek(pos) : 0;
}

bool TLuaStream::Eof() {
    return !stream || stream->Eof();
}

void TLuaStream::Flush() {
    if (stream) stream->Flush();
}

void TLuaStream::Close() {
    if (stream) stream->Close();
}

} // namespace vantor
