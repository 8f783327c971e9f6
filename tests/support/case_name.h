#pragma once
// Names the cases of a parameterised suite by their `name` field, so that
// test lists read "Suite/Test.Check/far_first" instead of a number and a
// dump of the parameter's bytes.

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace vantor::test {

// The third argument of INSTANTIATE_TEST_SUITE_P. Test names hold letters,
// digits and '_' only: anything else becomes '_'.
struct CaseName {
    template <class TCase>
    std::string operator()(const ::testing::TestParamInfo<TCase>& info) const {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    }
};

} // namespace vantor::test
