// The host's online services start once; how the start ended is raised once, on a later frame.
#include <gtest/gtest.h>

#include "platform/FirebaseManager.h"
#include "unit/framework/FrameFixture.h"

namespace {

class HostServicesTest : public frametest::FrameFixture {
 protected:
  HostServicesTest() {
    m_Tokens[0] = HostServicesInitializer::OnInitCompleted.Add([this] { ++completed; });
    m_Tokens[1] = HostServicesInitializer::OnInitCanceled.Add([this] { ++others; });
    m_Tokens[2] = HostServicesInitializer::OnInitFaulted.Add([this] { ++others; });
  }
  ~HostServicesTest() override {
    HostServicesInitializer::OnInitCompleted.Remove(m_Tokens[0]);
    HostServicesInitializer::OnInitCanceled.Remove(m_Tokens[1]);
    HostServicesInitializer::OnInitFaulted.Remove(m_Tokens[2]);
  }
  int completed = 0, others = 0;

 private:
  Farlane::Event<>::Token m_Tokens[3] = {};
};

TEST_F(HostServicesTest, TheStartIsReportedOnceOnALaterFrame) {
  HostServicesInitializer& services = HostServicesInitializer::Instance();
  RunFrames(2);
  EXPECT_EQ(completed, 0) << "nothing started, nothing reported";
  services.Initialization();
  EXPECT_EQ(completed, 0) << "the start answers on a frame, never inside the call";
  RunFrames(1);
  EXPECT_EQ(completed, 1);
  services.Initialization();
  RunFrames(3);
  EXPECT_EQ(completed, 1) << "a second start does nothing";
  EXPECT_EQ(others, 0);
}

}  // namespace
