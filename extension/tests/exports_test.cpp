// The library as the host sees it: loaded with dlopen, its functions found by name.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "extension/exports.h"

namespace {

// Opens the library once per test suite and shares the handle through a static member. Suites
// derived from this one run the same set-up again and overwrite the handle, having closed it at
// the end of the suite before.
class Library : public testing::Test {
 protected:
  // RTLD_NOW resolves every function reference at load, so an unresolved one fails here and not in
  // the middle of a test. RTLD_LOCAL makes the tests reach the functions through dlsym.
  static void SetUpTestSuite() { handle_ = dlopen(ADORIO_LIBRARY, RTLD_NOW | RTLD_LOCAL); }
  static void TearDownTestSuite() {
    if (handle_) dlclose(handle_);
  }
  void SetUp() override { ASSERT_NE(handle_, nullptr) << dlerror(); }

  template <typename Function>
  static Function Find(const char* name) {
    // Yields null for a name that is not exported, so callers check the pointer before calling it.
    return reinterpret_cast<Function>(dlsym(handle_, name));
  }

  static void* handle_;
};

void* Library::handle_ = nullptr;

// size counts characters including the terminator. result is the smaller of size and the text's
// full length.
struct CopyCase {
  const char* function;
  int size;
  std::u16string written;
  int result;
};

class TextCopyTest : public Library, public testing::WithParamInterface<CopyCase> {};

// A result equal to size does not tell whether the text was cut. The description has 54
// characters: size 54 writes 53 and a terminator and returns 54, while size 55 writes all 54 and
// also returns 54. Only a result below size shows that the whole text arrived.
TEST_P(TextCopyTest, CopiesWhatFitsAndReportsTheLength) {
  auto get_text = Find<GetTextFunction>(GetParam().function);
  ASSERT_NE(get_text, nullptr);
  char16_t buffer[128];
  // The filler shows whether a call with size 0 touched the buffer.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(get_text(buffer, GetParam().size), GetParam().result);
  if (GetParam().size == 0) {
    EXPECT_EQ(buffer[0], u'#') << "nothing is written into an empty buffer";
  } else {
    // Reads up to the first null, so this also needs the function to have terminated what it
    // wrote.
    EXPECT_EQ(std::u16string(buffer), GetParam().written);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Exports, TextCopyTest,
    testing::Values(CopyCase{"GetDescription", 10, u"A stand-a", 10},
                    CopyCase{"GetDescription", 54, u"A stand-alone liking system that requires no database", 54},
                    CopyCase{"GetDescription", 55, u"A stand-alone liking system that requires no database.", 54},
                    CopyCase{"GetDescription", 128, u"A stand-alone liking system that requires no database.", 54},
                    CopyCase{"GetDescription", 0, u"", 0}, CopyCase{"GetToolbarText", 100, u"Adorio", 6},
                    CopyCase{"GetToolbarText", 3, u"Ad", 3}));

TEST_F(Library, CreatesAndDeletesObjectsWithTheDefaults) {
  auto create = Find<CreateExtensionObjectFunction>("CreateExtensionObject");
  auto destroy = Find<DeleteExtensionObjectFunction>("DeleteExtensionObject");
  ASSERT_TRUE(create && destroy);
  CPagewrightExtension* object = create();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetVersion(), 11);
  // The stored default is 1, which GetDisplayMode reports as 3.
  EXPECT_EQ(object->GetDisplayMode(), 3);
  destroy(object);
  // Deleting null must be accepted and do nothing.
  destroy(nullptr);
}

TEST_F(Library, ToolbarBitmapIsSixteenSquareAt24Bits) {
  auto get_bitmap = Find<GetToolbarBitmapFunction>("GetToolbarBitmap");
  ASSERT_NE(get_bitmap, nullptr);
  platform::HBITMAP bitmap = get_bitmap();
  ASSERT_NE(bitmap, nullptr);
  EXPECT_EQ(bitmap->width, 16);
  EXPECT_EQ(bitmap->height, 16);
  EXPECT_EQ(bitmap->bits_per_pixel, 24);
  // 768 bytes: a row of 16 pixels takes 48 bytes, already a multiple of four, so no row padding is
  // added.
  EXPECT_EQ(bitmap->bits.size(), 16u * 16u * 3u);
  platform::HBITMAP second = get_bitmap();
  EXPECT_NE(second, bitmap) << "each call hands over a bitmap of its own";
  // The caller owns each bitmap and has to delete it.
  platform::DeleteObject(bitmap);
  platform::DeleteObject(second);
}

TEST_F(Library, ArchiveErrorsReachTheHost) {
  auto create = Find<CreateExtensionObjectFunction>("CreateExtensionObject");
  auto destroy = Find<DeleteExtensionObjectFunction>("DeleteExtensionObject");
  // Hands the object back to the library's own delete function on every way out, including the
  // return inside FAIL.
  std::unique_ptr<CPagewrightExtension, DeleteExtensionObjectFunction> object(create(), destroy);
  // The first four bytes are version 100, low byte first. The last two are half of the ID, so the
  // second field runs out of data.
  std::vector<std::uint8_t> cut{100, 0, 0, 0, 1, 0};
  platform::CArchive archive(cut, platform::CArchive::load, u"p.prj");
  try {
    object->Serialize(archive);
    FAIL() << "no exception";
  } catch (const platform::CArchiveException& e) {
    EXPECT_EQ(e.GetCause(), platform::CArchiveException::endOfFile);
    EXPECT_EQ(e.GetFileName(), u"p.prj");
  }
}

// Every symbol the library exports, demangled.
std::set<std::string> ExportedSymbols() {
  std::set<std::string> symbols;
  std::string command = std::string("nm -D -C --defined-only '") + ADORIO_LIBRARY + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char line[4096];
  // If popen failed the set stays empty, and the test using it then fails on its first expected
  // name.
  while (pipe && fgets(line, sizeof line, pipe.get())) {
    std::string text(line);
    text.erase(text.find_last_not_of("\n") + 1);
    // A line reads address, type letter, name. Only the first two spaces separate columns, since a
    // demangled name such as "vtable for CPagewrightExtension" has spaces of its own.
    std::size_t name_at = text.find(' ', text.find(' ') + 1);
    if (name_at != std::string::npos) symbols.insert(text.substr(name_at + 1));
  }
  return symbols;
}

TEST_F(Library, ExportsOnlyTheFiveFunctionsAndTheClass) {
  const std::set<std::string> functions = {"CreateExtensionObject", "DeleteExtensionObject", "GetDescription",
                                           "GetToolbarText", "GetToolbarBitmap"};
  std::set<std::string> symbols = ExportedSymbols();
  for (const std::string& name : functions) EXPECT_EQ(symbols.count(name), 1u) << name;
  EXPECT_EQ(symbols.count("vtable for CPagewrightExtension"), 1u);
  EXPECT_EQ(symbols.count("CPagewrightExtension::GetVersion()"), 1u);
  for (const std::string& symbol : symbols) {
    bool of_class = symbol.find("CPagewrightExtension") != std::string::npos;
    EXPECT_TRUE(functions.count(symbol) || of_class) << "exported: " << symbol;
  }
}

}  // namespace
