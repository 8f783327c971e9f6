/*
 * Keeps the global variable store: one record per name, holding a number, a string and an object
 * that are each set on their own. Every setter goes through Set, which drops the record as soon as
 * all three are empty, so the count covers only names holding a value.
 */
#include "script/global_vars.h"

#include <map>

namespace vantor {

namespace {

struct TGlobalVar {
    float i = 0;
    std::string s;
    Ref<TObject> o;
};

// Never destroyed: objects held here must not be released after the rest
// of the engine has shut down at exit.
std::map<std::string, TGlobalVar>& Store() {
    static auto* store = new std::map<std::string, TGlobalVar>();
    return *store;
}

template <class F> void Set(const std::string& name, F assign) {
    // A new name gets an empty record first, so SetGlobalNumber("x", 0) on an unknown name creates
    // the record and erases it again.
    auto it = Store().try_emplace(name).first;
    assign(it->second);
    const TGlobalVar& v = it->second;
    if (v.i == 0 && v.s.empty() && !v.o) Store().erase(it);
}

const TGlobalVar* Find(const std::string& name) {
    auto it = Store().find(name);
    return it == Store().end() ? nullptr : &it->second;
}

} // namespace

void SetGlobalNumber(const std::string& name, float value) {
    Set(name, [&](TGlobalVar& v) { v.i = value; });
}

float GetGlobalNumber(const std::string& name) {
    const TGlobalVar* v = Find(name);
    return v ? v->i : 0;
}

void SetGlobalString(const std::string& name, const std::string& value) {
    Set(name, [&](TGlobalVar& v) { v.s = value; });
}

std::string GetGlobalString(const std::string& name) {
    const TGlobalVar* v = Find(name);
    return v ? v->s : "";
}

void SetGlobalObject(const std::string& name, TObject* value) {
    Set(name, [&](TGlobalVar& v) { v.o = value; });
}

TObject* GetGlobalObject(const std::string& name) {
    const TGlobalVar* v = Find(name);
    return v ? v->o.get() : nullptr;
}

size_t CountGlobalVariables() {
    return Store().size();
}

} // namespace vantor
