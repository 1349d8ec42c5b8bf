// The version the C++ header gives, against the project() line of the
// top-level CMakeLists.txt read here as plain text. The header is generated
// from that line, so it can only drift from it by a fault in the build: a
// version.hpp left in the source include tree (which comes first on the
// include path) or a template with a number written into it.
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "test_support.hpp"

namespace quandora {
namespace {

TEST(Version, IsTheVersionOfTheProjectLine) {
    const char* path = QUANDORA_TOP_CMAKELISTS;
    std::ifstream file(path);
    ASSERT_TRUE(file) << "cannot read " << path;
    std::ostringstream contents;
    contents << file.rdbuf();
    const std::string text = contents.str();

    // The same pattern the Python distribution reads its version with.
    const std::regex project_line(R"(project\(quandora VERSION ([0-9]+)\.([0-9]+)\.([0-9]+))");
    std::smatch parts;
    ASSERT_TRUE(std::regex_search(text, parts, project_line)) << "no project() line in " << path;

    EXPECT_EQ(version, parts.str(1) + "." + parts.str(2) + "." + parts.str(3));
    EXPECT_EQ(QUANDORA_VERSION_MAJOR, std::stoi(parts.str(1)));
    EXPECT_EQ(QUANDORA_VERSION_MINOR, std::stoi(parts.str(2)));
    EXPECT_EQ(QUANDORA_VERSION_PATCH, std::stoi(parts.str(3)));
}

}  // namespace
}  // namespace quandora
