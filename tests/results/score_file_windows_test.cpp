#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "platform/user_folders.h"
#include "platform/wide_text.h"
#include "results/score_file.h"
#include "results/size_list.h"
#include "score_fixture.h"

// The score file's Windows side: where it lives, a folder name beyond the
// system's code page, and its lock among several programs. The other
// programs are this one, started again to play one part (ScoreFileChild).
namespace {

using platform::Narrow;
using platform::Wide;
using results::TScoreFile;

constexpr wchar_t kRoleVariable[] = L"VANTOR_SCORE_CHILD";

// A folder with a name the system's code page may not hold.
std::filesystem::path Unusual(const TempDir& dir) {
  return dir.Path() / std::filesystem::path(L"Zo\u00eb \u0416\u4e2d");
}

std::string Utf8(const std::filesystem::path& p) { return Narrow(p.wstring()); }

std::string ReadWide(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A child running this program with `role` (words split by '|'), its
// standard output a pipe the parent reads: one byte for each step done.
class Child {
 public:
  explicit Child(const std::string& role) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE write = nullptr;
    if (!::CreatePipe(&read_, &write, &inherit, 0)) return;
    ::SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=ScoreFileChild.Role";
    // The pipe's handle goes in the role: the child's own output stays its own.
    ::SetEnvironmentVariableW(
        kRoleVariable,
        (Wide(role) + L"|" + std::to_wstring(reinterpret_cast<std::uintptr_t>(write))).c_str());
    STARTUPINFOW start{};
    start.cb = sizeof start;
    ok_ = ::CreateProcessW(self, command.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                           nullptr, &start, &process_) != 0;
    ::SetEnvironmentVariableW(kRoleVariable, nullptr);
    ::CloseHandle(write);  // so that a read ends once the child is gone
    if (ok_) ::CloseHandle(process_.hThread);
  }
  ~Child() {
    if (ok_) {
      ::TerminateProcess(process_.hProcess, 9);
      ::WaitForSingleObject(process_.hProcess, INFINITE);
      ::CloseHandle(process_.hProcess);
    }
    if (read_ != nullptr) ::CloseHandle(read_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool Started() const { return ok_; }
  // Waits for one byte; false once the child is gone and all is read.
  bool ReadStep() {
    char byte = 0;
    DWORD n = 0;
    return ::ReadFile(read_, &byte, 1, &n, nullptr) && n == 1;
  }
  bool Running() const { return ::WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; }
  void Kill() { ::TerminateProcess(process_.hProcess, 9); }
  // The exit code, once it has ended.
  DWORD Wait() {
    ::WaitForSingleObject(process_.hProcess, INFINITE);
    DWORD code = 0;
    ::GetExitCodeProcess(process_.hProcess, &code);
    return code;
  }

 private:
  bool ok_ = false;
  HANDLE read_ = nullptr;
  PROCESS_INFORMATION process_{};
};

void Step(HANDLE out) {
  DWORD n = 0;
  if (!::WriteFile(out, "x", 1, &n, nullptr)) std::_Exit(1);
}

// The parts a child plays; run only as a child.
TEST(ScoreFileChild, Role) {
  const wchar_t* raw = ::_wgetenv(kRoleVariable);
  if (raw == nullptr) GTEST_SKIP() << "run by the tests below as a child";
  std::vector<std::string> words;
  std::string role = Narrow(raw);
  for (std::size_t from = 0;;) {
    const std::size_t bar = role.find('|', from);
    words.push_back(role.substr(from, bar - from));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  const HANDLE out = reinterpret_cast<HANDLE>(std::stoull(words.back()));
  const std::string& what = words[0];
  const std::string& path = words[1];
  if (what == "hold") {
    // Another program holds the lock far longer than a player would wait.
    const HANDLE lock = ::CreateFileW(Wide(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    OVERLAPPED whole{};
    if (lock == INVALID_HANDLE_VALUE ||
        !::LockFileEx(lock, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &whole))
      std::_Exit(1);
    Step(out);
    ::Sleep(8000);
  } else if (what == "save") {
    // words: save, path, prefix, count, gate event
    const HANDLE gate = reinterpret_cast<HANDLE>(std::stoull(words[4]));
    ::WaitForSingleObject(gate, INFINITE);
    for (int i = 0; i < std::stoi(words[3]); ++i)
      TScoreFile(path).WriteInteger("USES", words[2] + std::to_string(i), i);
  } else if (what == "loop") {
    for (int i = std::stoi(words[2]);; ++i) {
      TScoreFile(path).WriteInteger("USES", "k" + std::to_string(i), i);
      Step(out);  // this one is on disk
    }
  }
  std::_Exit(0);
}

TEST(ScoreFileWindowsTest, LivesUnderAppDataInAFolderOfAnyName) {
  EXPECT_EQ(platform::AppDataFilePath("C:\\Users\\Zo\u00eb\\AppData\\Roaming", "Vantor.sav"),
            "C:\\Users\\Zo\u00eb\\AppData\\Roaming\\Vantor\\Vantor.sav");
  EXPECT_EQ(platform::AppDataFilePath("\\\\server\\home\\", "Vantor.sav"),
            "\\\\server\\home\\Vantor\\Vantor.sav");
  EXPECT_EQ(platform::AppDataFilePath("relative", "Vantor.sav"), "");
  EXPECT_EQ(platform::AppDataFilePath("", "Vantor.sav"), "");

  TempDir dir;
  const std::filesystem::path appData = Unusual(dir);
  const wchar_t* old = ::_wgetenv(L"APPDATA");
  const std::wstring saved = old != nullptr ? old : L"";
  ::_wputenv_s(L"APPDATA", appData.c_str());
  const std::string path = results::DefaultScoreFilePath();
  ::_wputenv_s(L"APPDATA", saved.c_str());
  ASSERT_EQ(path, Utf8(appData) + "\\Vantor\\Vantor.sav");

  // The folder is made, the name reaches the system whole, and the file
  // reads back through the same path.
  TScoreFile(path).WriteInteger("USES", "Zo\u00eb", 7);
  EXPECT_EQ(ReadWide(appData / "Vantor" / "Vantor.sav"), "[USES]\nZo\u00eb=7\n");
  EXPECT_EQ(Entries(path), "7:Zo\u00eb");
  // Nothing but the file and its lock is left in the folder.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(appData / "Vantor")) {
    const std::wstring name = entry.path().filename().wstring();
    EXPECT_TRUE(name == L"Vantor.sav" || name == L"Vantor.sav.lock") << Narrow(name);
    ++files;
  }
  EXPECT_EQ(files, 2);
}

TEST(ScoreFileWindowsTest, LockHeldElsewhereEndsInAWriteErrorAfterAWhile) {
  TempDir dir;
  const std::string path = dir.File();
  WriteBytes(path, "[USES]\nBob=1\n");
  Child holder("hold|" + path);
  ASSERT_TRUE(holder.Started());
  ASSERT_TRUE(holder.ReadStep());
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(TScoreFile(path).WriteInteger("USES", "Ann", 5), results::EWriteError);
  const double waited =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_TRUE(holder.Running()) << "the holder let go first";
  EXPECT_GT(waited, 1.0) << "gave up without waiting";
  holder.Kill();
  holder.Wait();
  EXPECT_EQ(ReadBytes(path), "[USES]\nBob=1\n");
  // Once the holder is gone, the lock is free again.
  TScoreFile(path).WriteInteger("USES", "Ann", 5);
  EXPECT_EQ(ReadBytes(path), "[USES]\nBob=1\nAnn=5\n");
}

TEST(ScoreFileWindowsTest, TwoGamesSavingAtOnceKeepEveryName) {
  TempDir dir;
  const std::string path = dir.File();
  constexpr int kNames = 200;
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  // Both start when the gate opens, not one after the other.
  const HANDLE gate = ::CreateEventW(&inherit, TRUE, FALSE, nullptr);
  ASSERT_NE(gate, nullptr);
  const std::string gateWord = std::to_string(reinterpret_cast<std::uintptr_t>(gate));
  Child first("save|" + path + "|game0_|" + std::to_string(kNames) + "|" + gateWord);
  Child second("save|" + path + "|game1_|" + std::to_string(kNames) + "|" + gateWord);
  ASSERT_TRUE(first.Started() && second.Started());
  const auto start = std::chrono::steady_clock::now();
  ::SetEvent(gate);
  EXPECT_EQ(first.Wait(), 0u);
  EXPECT_EQ(second.Wait(), 0u);
  ::CloseHandle(gate);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  const int right = NamesKeptOfTwoGames(path, kNames);
  EXPECT_EQ(right, 2 * kNames);
  std::printf("two games saved %d names each: %d of %d kept, %.2f s\n", kNames, right, 2 * kNames,
              seconds);
}

TEST(ScoreFileWindowsTest, KilledMidSaveLeavesAWholeFile) {
  TempDir dir;
  const std::string path = dir.File();
  std::mt19937 rng(8);
  int saved = 0;  // names whose save returned before the kill
  constexpr int kRounds = 15;
  for (int round = 0; round < kRounds; ++round) {
    Child child("loop|" + path + "|" + std::to_string(saved));
    ASSERT_TRUE(child.Started());
    // Kill it just after its n-th save returned, so it dies inside the next.
    const int wait = 1 + static_cast<int>(rng() % 4);
    for (int n = 0; n < wait && child.ReadStep(); ++n) ++saved;
    const auto hit = std::chrono::steady_clock::now() + std::chrono::microseconds(rng() % 3000);
    while (std::chrono::steady_clock::now() < hit) {
    }
    child.Kill();
    child.Wait();
    while (child.ReadStep()) ++saved;  // saves finished before the kill hit

    // The file is always whole: the header, then one line per name, each
    // with its own value, and every save that returned is in it.
    const std::string bytes = ReadBytes(path);
    const int beyond = SavesBeyond(bytes, saved);
    ASSERT_GE(beyond, 0) << "round " << round << ":\n" << bytes;
    saved += beyond;
  }
  // The next save clears what the killed ones left behind.
  TScoreFile(path).WriteInteger("USES", "last", 1);
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name == "Vantor.sav" || name == "Vantor.sav.lock") << name;
  }
}

}  // namespace
