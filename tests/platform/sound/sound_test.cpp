#include "platform/sound/sound.h"

#include <gtest/gtest.h>

#include <chrono>

#include "platform/sound/wave_fixture.h"
#include "support/test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

long long millisSince(Clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

TEST(Sound, SynchronousWaitsAndBackgroundReturnsAtOnce) {
  kzt_test::TempDir dir;
  const std::string click = dir.Write("sounds/click.wav", kzt_test::SilentWave(200));
  const std::string drum = dir.Write("sounds/drum.wav", kzt_test::SilentWave(2000));

  auto start = Clock::now();
  ASSERT_TRUE(PlaySound(click, SND_SYNC));
  EXPECT_GE(millisSince(start), 150);
  EXPECT_FALSE(SoundPlaying());

  // A looping sound never ends: a play that waited for it would not return.
  ASSERT_TRUE(PlaySound(drum, SND_ASYNC | SND_LOOP));
  EXPECT_TRUE(SoundPlaying());
  // One sound at a time: the new one ends the loop.
  ASSERT_TRUE(PlaySound(click, SND_ASYNC));
  EXPECT_TRUE(SoundPlaying());
  StopSound();
  EXPECT_FALSE(SoundPlaying());

  ASSERT_TRUE(PlaySound(drum, SND_ASYNC | SND_LOOP));
  EXPECT_FALSE(PlaySound(dir.Path() + "/sounds/missing.wav", SND_SYNC));
  EXPECT_FALSE(SoundPlaying());  // a missing file still stops the last sound
}

}  // namespace
