/*
 * With a headless backend, showing the best-players table opens one modal, writes no score file
 * and leaves text input off.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "main/game_dialogs.h"
#include "platform/headless/headless_backend.h"
#include "results/score_fixture.h"

namespace {

TEST(GameDialogsTest, HeadlessGameShowsTheTableAndStoresNothing) {
  TempDir dir;
  const std::string path = dir.File();
  platform::HeadlessBackend backend;
  app::TGameDialogs dialogs(backend, path);
  dialogs.ShowBestPlayers(120);
  EXPECT_EQ(backend.ModalCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_FALSE(backend.TextInputOn());
}

}  // namespace
