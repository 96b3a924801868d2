// The platform that the program asks Qt for: X11 in a Wayland session with XWayland, unless the
// user chose one.

#include "QtArguments.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

// Going by the rows, Environment holds the Wayland display, the X display and the user's platform
// choice, in that order.
struct PlatformCase {
    const char* Name;
    PlatformEnvironment Environment;
    Arguments Given;
    Arguments Passed;
};

const Arguments OnXcb = {"marquel", "-platform", "xcb"};

// Where X11 is chosen, "-platform xcb" is appended after the existing arguments. A user's choice,
// given as a non-empty environment value or as a -platform or --platform argument, leaves the list
// unchanged.
const PlatformCase PlatformCases[] = {
    {"WaylandWithXWayland", {"wayland-0", ":0", ""}, {"marquel"}, OnXcb},
    {"OwnArgumentsKeptInFront",
     {"wayland-0", ":0", ""},
     {"marquel", "-x"},
     {"marquel", "-x", "-platform", "xcb"}},
    {"X11Only", {"", ":0", ""}, {"marquel"}, {"marquel"}},
    {"WaylandWithoutXWayland", {"wayland-0", "", ""}, {"marquel"}, {"marquel"}},
    {"NoDisplay", {"", "", ""}, {"marquel"}, {"marquel"}},
    {"UsersWaylandWins", {"wayland-0", ":0", "wayland"}, {"marquel"}, {"marquel"}},
    {"UsersOffscreenWins", {"wayland-0", ":0", "offscreen"}, {"marquel"}, {"marquel"}},
    {"UsersArgumentWins",
     {"wayland-0", ":0", ""},
     {"marquel", "-platform", "wayland"},
     {"marquel", "-platform", "wayland"}},
    {"UsersDoubleDashArgumentWins",
     {"wayland-0", ":0", ""},
     {"marquel", "--platform", "wayland"},
     {"marquel", "--platform", "wayland"}},
    // Qt itself reads an empty QT_QPA_PLATFORM as unset.
    {"EmptyChoiceIsNoChoice", {"wayland-0", ":0", ""}, {"marquel"}, OnXcb},
};

// Names the row in failure messages.
void PrintTo(const PlatformCase& row, std::ostream* out) {
    *out << row.Name;
}

class PlatformChoiceTest : public testing::TestWithParam<PlatformCase> {};

// Given is the argument list before the platform choice is applied; Passed is what must come out.
TEST_P(PlatformChoiceTest, AsksForX11OnlyWhereTheUserLeftTheChoice) {
    EXPECT_EQ(WithPlatformChoice(GetParam().Given, GetParam().Environment), GetParam().Passed);
}

INSTANTIATE_TEST_SUITE_P(Sessions, PlatformChoiceTest, testing::ValuesIn(PlatformCases),
                         [](const auto& testCase) { return std::string(testCase.param.Name); });

// Count may be more than the two arguments given, so only those two are checked. Values() must end
// with a null pointer at index Count, as argv does.
TEST(QtArgumentsTest, HoldsTheArgumentsForQtWithAClosingNull) {
    char program[] = "marquel";
    char option[] = "-x";
    char* argv[] = {program, option, nullptr};
    QtArguments arguments(2, argv);
    ASSERT_GE(arguments.Count(), 2);
    EXPECT_STREQ(arguments.Values()[0], "marquel");
    EXPECT_STREQ(arguments.Values()[1], "-x");
    EXPECT_EQ(arguments.Values()[arguments.Count()], nullptr);
}

} // namespace
