// The views' state machine: moves, the idle view's cursor (hidden once, shown once), the
// default view's clamp and the release of the idle view's picture on arrival.
#include "workspace/CameraViews.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Recorder : CameraViews::Listener {
    std::vector<int> moves;
    int prepared = 0;
    int hides = 0;
    int shows = 0;
    int released = 0;
    void startMove(int32_t view) override { moves.push_back(view); }
    void prepareIdleView() override { ++prepared; }
    void showCursor(bool show) override { ++(show ? shows : hides); }
    void releaseIdleView() override { ++released; }
};

TEST(CameraViews, StoredDefaultOutsideTheUserViewsBecomesViewOne) {
    for (int stored : {-1, 0, 2, 8, 1000}) {
        CameraViews views;
        Recorder r;
        views.start(stored, r);
        EXPECT_EQ(views.getDefaultView(), 1) << stored;
        EXPECT_EQ(views.getCurrentView(), 1) << stored;
        ASSERT_EQ(r.moves, std::vector<int>{1}) << stored;
    }
    for (int stored : {1, 3, 4, 5, 6, 7}) EXPECT_EQ(CameraViews::clampDefault(stored), stored);
}

TEST(CameraViews, IdleAndBackHidesAndShowsTheCursorOnceEach) {
    CameraViews views;
    Recorder r;
    views.start(4, r);
    // The idle test asks every frame; only the first ask of a view does anything.
    for (int frame = 0; frame < 3; ++frame) views.setView(2, false, r);
    EXPECT_EQ(r.hides, 1);
    EXPECT_EQ(r.prepared, 1);
    for (int frame = 0; frame < 3; ++frame) views.setView(views.getDefaultView(), false, r);
    EXPECT_EQ(r.shows, 1);
    EXPECT_EQ(r.moves, (std::vector<int>{4, 2, 4}));
    EXPECT_FALSE(views.isCursorHidden());

    // A new default chosen while the idle view shows brings the cursor back as well.
    views.setView(2, false, r);
    views.setView(6, true, r);
    EXPECT_EQ(r.hides, 2);
    EXPECT_EQ(r.shows, 2);
    EXPECT_EQ(views.getDefaultView(), 6);
    EXPECT_EQ(views.getCurrentView(), 6);
}

TEST(CameraViews, RequestsThatChangeNothingOrNameNoViewAreIgnored) {
    CameraViews views;
    Recorder r;
    views.start(1, r);
    views.setView(1, true, r);   // already the default
    views.setView(1, false, r);  // already current
    views.setView(0, false, r);
    views.setView(9, true, r);
    views.setView(2, true, r);   // the idle view is never a default
    EXPECT_EQ(r.moves, std::vector<int>{1});
    EXPECT_EQ(r.hides + r.shows, 0);
    EXPECT_EQ(views.getDefaultView(), 1);
}

TEST(CameraViews, ThePictureGoesWhenTheCameraArrivesAtAUserView) {
    CameraViews views;
    Recorder r;
    views.start(1, r);
    views.setView(2, false, r);
    views.onCameraStep(false, r);
    views.onCameraStep(true, r);  // arrived at the idle view: the picture stays
    EXPECT_EQ(r.released, 0);
    views.setView(1, false, r);
    views.onCameraStep(false, r);
    EXPECT_FALSE(views.isCameraArrived());
    views.onCameraStep(true, r);
    views.onCameraStep(true, r);
    EXPECT_EQ(r.released, 1);
    EXPECT_TRUE(views.isCameraArrived());
}

TEST(CameraViews, FixedPosesFollowTheRoomAndOtherNumbersGiveTheIdentity) {
    CameraViews views;
    matrix4d pose;
    pose.m[3][1] = -2.3f;
    views.build(pose, -6.0f, 8.0f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(1).m[3][1], -2.3f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(3).m[3][2], 0.65f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(4).m[3][0], 0.38f * -6.0f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(5).m[3][0], 0.38f * 8.0f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(6).m[3][0], 0.93f * -6.0f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(7).m[3][2], 4.0f);
    // The turned views look down into the room (+z) and towards +y, mirrored left and right.
    EXPECT_GT(views.getViewMatrix(4).m[2][2], 0.0f);
    EXPECT_GT(views.getViewMatrix(4).m[2][1], 0.0f);
    EXPECT_FLOAT_EQ(views.getViewMatrix(4).m[0][1], -views.getViewMatrix(5).m[0][1]);
    for (int view : {0, 2, 8, -3}) {
        const matrix4d m = views.getViewMatrix(view);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j) EXPECT_EQ(m.m[i][j], i == j ? 1.0f : 0.0f) << view;
    }
    EXPECT_EQ(std::string(CameraViews::nameKey(5)), "CamDownHalfRight");
    EXPECT_EQ(CameraViews::nameKey(2), nullptr);
}

}  // namespace
