/*
 * Checks the fixed text forms of the maths types and the parsers that read them back, and shows
 * that neither follows the process locale. Floats print as %#.9g, and the vector, quaternion,
 * plane, line, matrix and box forms are built from that. Bad input to FromField raises
 * TRuntimeError with the message Format error. The locale test finds or compiles a decimal-comma
 * locale, switches this thread to it with uselocale, and restores the previous locale before
 * freeing it.
 */
#include "math_expect.h"

#include "runtime/error.h"
#include "support/test_support.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
// GCC names AddressSanitizer with a macro, clang as a feature.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANTOR_TEST_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VANTOR_TEST_ASAN)
#include <sanitizer/lsan_interface.h>
#endif

namespace vantor {
namespace {

// Nine significant digits, with the point and trailing zeros always kept. 1e20 has no exact float,
// so its nearest float prints as 1.00000002e+20.
TEST(TextTest, FloatsPrintAsPercentHashPointNineG) {
    EXPECT_EQ(FormatFloat(1), "1.00000000");
    EXPECT_EQ(FormatFloat(0.5f), "0.500000000");
    EXPECT_EQ(FormatFloat(-2.25f), "-2.25000000");
    EXPECT_EQ(FormatFloat(1e20f), "1.00000002e+20");
    EXPECT_EQ(FormatFloat(0), "0.00000000");
}

TEST(TextTest, TypesPrintTheirLayouts) {
    EXPECT_EQ((TVec2{1, 2}).ToString(), "1.00000000,2.00000000");
    EXPECT_EQ((TVec3{1, 2, 0.5f}).ToString(), "1.00000000,2.00000000,0.500000000");
    // For TVec3, ToField is the same text as ToString, and it is the form FromField reads back.
    EXPECT_EQ((TVec3{1, 2, 0.5f}).ToField(), (TVec3{1, 2, 0.5f}).ToString());
    EXPECT_EQ(Vec4(1).ToString(), "1.00000000,1.00000000,1.00000000,1.00000000");
    EXPECT_EQ(Line(1, 2, 3, 4, 5, 6).ToString(),
              "Line(1.00000000,2.00000000,3.00000000,4.00000000,5.00000000,6.00000000)");
    // The default quaternion is the identity, printed in the order x, y, z, w.
    EXPECT_EQ(TQuat().ToString(), "Quat(0.00000000,0.00000000,0.00000000,1.00000000)");
    EXPECT_EQ(Plane(0, 1, 0, -5).ToString(), "Plane(0.00000000,1.00000000,0.00000000,-5.00000000)");
    const std::string zero = "0.00000000", one = "1.00000000";
    // Matrices print four values to a line, one row per line, with the translation in the fourth
    // row, so the 2 opens the last line.
    EXPECT_EQ(TMat4::FromTranslation({2, 0, 0}).ToString(),
              "Mat4{\n" + one + "," + zero + "," + zero + "," + zero + "\n" + zero + "," + one +
                  "," + zero + "," + zero + "\n" + zero + "," + zero + "," + one + "," + zero +
                  "\n" + "2.00000000," + zero + "," + zero + "," + one + "\n}\n");
    EXPECT_EQ(TMat4::Identity().ToMat3().ToString(),
              "Mat3{\n" + one + "," + zero + "," + zero + "\n" + zero + "," + one + "," + zero +
                  "\n" + zero + "," + zero + "," + one + "\n}\n");
}

TEST(TextTest, BoxMixesLineEnds) {
    TAABB b;
    b.x1 = b.y1 = b.z1 = 2;
    // Update derives the center and size from the min and max: min 0 and max 2 give center 1 and
    // size 2. The radius is set by hand after Update, and the text uses \r\n after the first three
    // lines but a bare \n before Radius.
    b.Update();
    b.radius = 0.5f;
    const std::string two = "2.00000000", one = "1.00000000", zero = "0.00000000";
    EXPECT_EQ(b.ToString(), "Min: " + zero + ", " + zero + ", " + zero + "\r\nMax: " + two + ", " +
                                two + ", " + two + "\r\nCenter: " + one + ", " + one + ", " + one +
                                "\r\nSize: " + two + ", " + two + ", " + two +
                                "\nRadius: 0.500000000");
}

TEST(TextTest, FieldReadsExactlyThreeParts) {
    TVec3 v;
    // Parts may carry blanks and exponents; FromField writes into v and also returns the result.
    EXPECT_EQ(v.FromField("1.5, -2,3e2"), (TVec3{1.5f, -2, 300}));
    EXPECT_EQ(v, (TVec3{1.5f, -2, 300}));
    // Nine significant digits are enough to bring any float back exactly, so the round trip
    // matches 0.1 too.
    EXPECT_EQ(TVec3().FromField((TVec3{0.1f, 7, -3}).ToField()), (TVec3{0.1f, 7, -3}));
    // Too few parts, none, too many, and a trailing comma that leaves an empty fourth part are all
    // refused.
    for (const char* bad : {"1,2", "", "1,2,3,4", "1,2,3,"}) {
        try {
            TVec3().FromField(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const TRuntimeError& e) {
            EXPECT_STREQ(e.what(), "Format error");
        }
    }
}

TEST(TextTest, Vec4FromStringFillsMissingPartsWithOne) {
    struct Case {
        const char* text;
        TVec4 v;
    } cases[] = {{"0.5,0.5", {0.5f, 0.5f, 1, 1}},
                 {"", {1, 1, 1, 1}},
                 {"1,2,3,4", {1, 2, 3, 4}},
                 {" 0.25 , ,  ,0", {0.25f, 1, 1, 0}},
                 {"1,2,3,4,5", {1, 2, 3, 4}}};
    // Missing or blank parts become 1 and parts past the fourth are ignored: " 0.25 , ,  ,0" gives
    // 0.25, 1, 1, 0.
    for (const auto& c : cases)
        EXPECT_EQ(TVec4().FromString(c.text), c.v) << c.text;
}

// A locale with a decimal comma, compiled into a temporary folder when the
// machine has none installed; null when neither works.
locale_t CommaLocale(const test::TempDir& dir) {
    // The installed locale is tried first; localedef runs only when it is missing.
    if (locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0))) return l;
    // localedef compiles de_DE in UTF-8 into the temporary folder; a non-zero exit means no comma
    // locale can be had.
    if (test::RunProgram({"localedef", "-i", "de_DE", "-f", "UTF-8", dir.str() + "/de_DE.UTF-8"}) !=
        0)
        return locale_t(0);
    // newlocale finds the compiled locale through LOCPATH, which is removed again right after so
    // the rest of the process does not see it.
    setenv("LOCPATH", dir.str().c_str(), 1);
#if defined(__SANITIZE_ADDRESS__) || defined(VANTOR_TEST_ASAN)
    // glibc keeps the parsed LOCPATH list of a new locale for good.
    __lsan::ScopedDisabler keep;
#endif
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", locale_t(0));
    unsetenv("LOCPATH");
    return l;
}

TEST(TextTest, IgnoresTheProcessLocale) {
    const test::TempDir dir;
    const locale_t comma = CommaLocale(dir);
    // A null locale skips the test instead of failing it.
    if (!comma) GTEST_SKIP() << "no de_DE.UTF-8 locale and no localedef";
    const locale_t previous = uselocale(comma);
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    EXPECT_STREQ(probe, "0,5"); // the locale is really in force
    // Under the comma locale the engine must still print and read a decimal point.
    EXPECT_EQ(FormatFloat(0.5f), "0.500000000");
    EXPECT_EQ(TVec3().FromField("0.5,1.5,2"), (TVec3{0.5f, 1.5f, 2}));
    // The previous locale is restored before the comma locale is freed, because freeing a locale
    // still in use by the thread is not allowed.
    uselocale(previous);
    freelocale(comma);
}

} // namespace
} // namespace vantor
