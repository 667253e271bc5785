// The layers, as the includes of the source tree draw them: each product
// folder may include only itself and the folders below it, product code never
// includes the test kit, and only platform/ includes the system's headers.
// The tree is read as it is checked out, so an include that climbs fails
// here, whatever the build does with it.
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// The product folders, lowest first: each may include itself and those
// before it.
const std::vector<std::string> kLayers = {"platform", "console", "takehome", "estimator"};

struct Include {
  std::string target;  // as written between the quotes or angle brackets
  bool angle = false;
};

std::optional<Include> parse_include(const std::string& line) {
  static const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  std::smatch m;
  if (!std::regex_search(line, m, include)) return std::nullopt;
  return Include{m[2].str(), m[1].str() == "<"};
}

int layer_of(const std::string& folder) {
  for (std::size_t i = 0; i < kLayers.size(); ++i) {
    if (kLayers[i] == folder) return static_cast<int>(i);
  }
  return -1;
}

bool is_unit_test(const std::string& file) {
  return file.ends_with("_test.cpp") || file.ends_with("_test.h");
}

// What is wrong with `include` in `file` (folder/name), or empty.
std::string check(const std::string& file, const Include& include) {
  const std::string folder = file.substr(0, file.find('/'));
  const int from = layer_of(folder);
  if (include.angle) {
    // The C++ library's headers have no dot; a system header (<windows.h>,
    // <unistd.h>, <sys/...>) does or lives in a folder.
    const bool system = include.target.find('.') != std::string::npos ||
                        include.target.find('/') != std::string::npos;
    if (system && folder != "platform" && !is_unit_test(file)) {
      return "only platform/ includes a system header";
    }
    return {};
  }
  const std::string target_folder = include.target.substr(0, include.target.find('/'));
  if (target_folder == "testkit") {
    return is_unit_test(file) ? "" : "product code never includes the test kit";
  }
  const int to = layer_of(target_folder);
  if (to < 0) return "includes no product folder: " + target_folder;
  if (to > from) return "climbs from " + folder + "/ to " + target_folder + "/";
  return {};
}

TEST(Layers, AnIncludeThatClimbsOrReachesTheTestKitIsRefused) {
  const struct {
    const char* file;
    const char* line;
    bool allowed;
  } cases[] = {
      {"platform/platform_posix.cpp", "#include \"platform/platform.h\"", true},
      {"platform/platform_posix.cpp", "#include \"estimator/options.h\"", false},
      {"platform/win32_console.cpp", "#include \"console/texts.h\"", false},
      {"platform/platform_posix.cpp", "#include <unistd.h>", true},
      {"console/record.cpp", "#include \"platform/sjis.h\"", true},
      {"console/record.cpp", "#  include \"takehome/tedori.h\"", false},
      {"console/run.cpp", "#include \"estimator/driver.h\"", false},
      {"console/run.cpp", "#include <unistd.h>", false},
      {"console/run.cpp", "#include <sys/types.h>", false},
      {"console/run.cpp", "#include <string_view>", true},
      {"takehome/tedori.cpp", "#include \"console/texts.h\"", true},
      {"takehome/tedori.cpp", "#include \"estimator/variables.h\"", false},
      {"estimator/driver.cpp", "#include \"takehome/tedori.h\"", true},
      {"estimator/driver.cpp", "#include \"testkit/memory_console.h\"", false},
      {"console/reader_test.cpp", "#include \"testkit/memory_console.h\"", true},
      {"console/reader_test.cpp", "#include <gtest/gtest.h>", true},
      {"console/reader_test.cpp", "#include \"estimator/driver.h\"", false},
  };
  for (const auto& c : cases) {
    const auto include = parse_include(c.line);
    ASSERT_TRUE(include) << c.line;
    EXPECT_EQ(check(c.file, *include).empty(), c.allowed) << c.file << ": " << c.line;
  }
  EXPECT_FALSE(parse_include("// #include is how a header comes in"));
}

TEST(Layers, EveryIncludeOfTheProductFoldersPointsDown) {
  const fs::path root = TORUBANIKU_SOURCE_DIR;
  std::size_t files = 0;
  for (const auto& layer : kLayers) {
    for (const auto& entry : fs::directory_iterator(root / layer)) {
      const std::string name = entry.path().filename().string();
      if (!name.ends_with(".cpp") && !name.ends_with(".h")) continue;
      ++files;
      const std::string file = layer + "/" + name;
      std::ifstream in(entry.path());
      std::string line;
      for (int number = 1; std::getline(in, line); ++number) {
        const auto include = parse_include(line);
        if (!include) continue;
        const std::string problem = check(file, *include);
        EXPECT_TRUE(problem.empty()) << file << ":" << number << ": " << problem;
      }
    }
  }
  // The scan must have read the tree, not an empty folder.
  EXPECT_GT(files, kLayers.size());
}

}  // namespace
