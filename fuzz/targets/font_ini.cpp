// Font descriptions (".ini"): the glyph table read from text, then measured.
#include "fuzz_support.h"

#include "render/font.h"

using namespace vantor;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::StartEngine();
    fuzz::ServeMemoryFile("font.ini", data, size);
    fuzz::Guarded([] {
        auto font = MakeRef<TGLFont>();
        fuzz::Require(font->LoadFontIni(fuzz::MemoryFile("font.ini")) == 1,
                      "a served font description did not open");
        // Every byte value from 1 to 255 once, so TextLen is measured over each nonzero character
        // code; 0 is left out.
        std::string every(255, ' ');
        for (int c = 0; c < 255; ++c)
            every[size_t(c)] = char(c + 1);
        font->TextLen(every);
        font->GetHeight();
    });
    return 0;
}
