// The window module the real program loads: one of another build is refused from its version,
// a plain datum read before any of its code runs; the program's own module has no constructors
// that loading it would run.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "support/scenario.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX11_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define VX11_SANITIZED 1
#endif

namespace {

namespace fs = std::filesystem;

#ifdef VX11_TEST_MODULES

struct Outcome {
  int exitCode = -1;
  std::string err;
};

// A copy of the program with `module` beside it as its window module, asked for the window.
Outcome RunWithModule(const testsupport::TempFolder& folder, const std::string& module) {
  fs::copy_file(VX11_BINARY, folder.Path() / "vx11");
  fs::copy_file(fs::path(VX11_TEST_MODULES) / (module + ".so"), folder.Path() / "vx11-sdl.so");
  const std::string command =
      "env -i PATH=/usr/bin:/bin ASAN_OPTIONS=detect_leaks=0 HOME='" + folder.Path().string() +
      "' VX11_TEST_MARK='" + folder.File("mark") + "' DISPLAY=:93 '" + folder.File("vx11") +
      "' --frontend=sdl </dev/null >/dev/null 2>'" + folder.File("err") + "'";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testsupport::ReadText(folder.File("err"))};
}

TEST(WindowModule, OneOfAnotherBuildIsRefusedBeforeAnyOfItsCodeRuns) {
  for (const char* module : {"earlier_entry_module", "other_version_module"}) {
    SCOPED_TRACE(module);
    testsupport::TempFolder folder;
    const Outcome run = RunWithModule(folder, module);
    EXPECT_EQ(run.exitCode, 2) << run.err;
    EXPECT_NE(run.err.find("does not belong to vx11"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(folder.File("mark"))) << "the module's entry ran";
  }
}

// What runs when the module is loaded at all: the constructors in its .init_array. The
// compiler's own frame_dummy is the one entry a module without constructors has.
TEST(WindowModule, TheProgramsOwnModuleHasNoConstructors) {
#ifdef VX11_SANITIZED
  GTEST_SKIP() << "the sanitizers add constructors of their own";
#else
  const std::string command = "readelf -W -S '" + std::string(VX11_WINDOW_MODULE) + "'";
  std::FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string sections;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe)) sections += buffer;
  ASSERT_EQ(::pclose(pipe), 0) << "readelf is needed";
  const std::size_t at = sections.find(".init_array");
  if (at == std::string::npos) return;  // none at all
  // The columns after the name: type, address, offset, size.
  std::istringstream row(sections.substr(at));
  std::string name, type, address, offset, size;
  row >> name >> type >> address >> offset >> size;
  EXPECT_LE(std::stoul(size, nullptr, 16), sizeof(void*)) << sections.substr(at, 100);
#endif
}

#endif  // VX11_TEST_MODULES

}  // namespace
