#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    // The tool speaks the user's language; the tests read its English texts
    // unless they set a language themselves.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        ::unsetenv(name);
    ::setenv("LANG", "C.UTF-8", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
