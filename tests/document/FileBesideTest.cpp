// The writer of new files beside their targets: a target changes only by the final rename, keeps its
// permissions, and no new file outlives a failed or abandoned write.
#include "FileWriter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

using namespace zelto;
namespace fs = std::filesystem;

namespace {

class FileBeside : public testing::Test {
protected:
  void SetUp() override
  {
    Folder = fs::temp_directory_path() / ("zelto-beside-" + std::to_string(::getpid()));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
    Target = (Folder / "bank.sf2").string();
    std::ofstream(Target) << "old";
  }
  void TearDown() override { fs::remove_all(Folder); }

  std::string Content() const
  {
    std::ifstream in(Target);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  size_t FilesInFolder() const { return static_cast<size_t>(std::distance(fs::directory_iterator(Folder), {})); }

  fs::path Folder;
  std::string Target;
};

TEST_F(FileBeside, ReplacesTheTargetOnlyWhenPutInPlaceAndKeepsItsPermissions)
{
  ::chmod(Target.c_str(), 0600);
  TFileBeside file;
  ASSERT_TRUE(file.Create(Target));
  EXPECT_EQ(fs::path(file.Path()).parent_path(), Folder);
  file.Out().Write("new", 3);
  ASSERT_TRUE(file.Close());
  EXPECT_EQ(Content(), "old");  // written and on disk, but not yet in place
  ASSERT_TRUE(file.PutInPlace());
  EXPECT_EQ(Content(), "new");
  struct stat st {};
  ASSERT_EQ(::stat(Target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(FileBeside, AbandonedOrUnplaceableFilesLeaveNothingBehind)
{
  {
    TFileBeside file;
    ASSERT_TRUE(file.Create(Target));
    file.Out().Write("half", 4);
  }  // never put in place
  EXPECT_EQ(Content(), "old");
  EXPECT_EQ(FilesInFolder(), 1u);

  const std::string folderTarget = (Folder / "sub").string();  // a rename cannot replace a folder
  fs::create_directories(folderTarget);
  {
    TFileBeside file;
    ASSERT_TRUE(file.Create(folderTarget));
    file.Out().Write("x", 1);
    EXPECT_FALSE(file.PutInPlace());
    EXPECT_FALSE(file.Reason().empty());
    EXPECT_TRUE(fs::exists(file.Path()));  // the caller may still put it elsewhere
  }
  EXPECT_TRUE(fs::is_directory(folderTarget));
  EXPECT_EQ(FilesInFolder(), 2u);

  TFileBeside none;
  EXPECT_FALSE(none.Create((Folder / "missing" / "x.sf2").string()));
  EXPECT_FALSE(none.Reason().empty());
}

}  // namespace
