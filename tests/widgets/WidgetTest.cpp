// The layered list, fades, the virtual screen and the left-button edges.
#include "FakeWidgetPlatform.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {
struct Named : Widget {
    Named(const char* name, int layer, std::vector<std::string>* log = nullptr)
        : Widget(1.0f, 0.3f), name(name), log(log) {
        append(this, layer);
        visible = 1;
    }
    void update() override {
        if (log) log->push_back(std::string("update ") + name);
    }
    void render() override {
        Widget::render();
        if (log) log->push_back(std::string("render ") + name);
    }
    std::string name;
    std::vector<std::string>* log;
};

std::string order() {
    std::string names;
    for (List<Widget*>::Node* node = Widget::list().first(); node; node = node->next)
        names += static_cast<Named*>(node->element)->name;
    return names;
}

struct WidgetList : ::testing::Test {
    void SetUp() override { Widget::input() = Widget::Input(); }
    void TearDown() override { Widget::removeAll(false); }
    FakeWidgetPlatform platform;
};
}  // namespace

TEST_F(WidgetList, InsertionFollowsTheLayerRule) {
    Named p("P", 0), q("Q", 1), r("R", 0), s("S", 2), t("T", 0);
    EXPECT_EQ(order(), "PTRQS");
    EXPECT_EQ(Widget::list().getCount(), 5);

    Widget::removeAll(false);
    Named one("1", 1), three("3", 3);
    Named five("5", 5), zero("0", 0), two("2", 2);
    EXPECT_EQ(order(), "01235");

    // Relinking moves a widget to its new layer; destruction unlinks it.
    zero.setLayer(4);
    EXPECT_EQ(order(), "12305");
    {
        Named gone("x", 3);
        EXPECT_EQ(order(), "123x05");
    }
    EXPECT_EQ(order(), "12305");
}

TEST_F(WidgetList, FadeStepsCountFramesAndHideAtTheEnd) {
    Named w("w", 0);
    w.visible = 0;
    w.colour = 0x12345678u;
    w.render();  // never faded: the colour keeps its alpha byte
    EXPECT_EQ(w.colour, 0x12345678u);

    EXPECT_EQ(w.fadeIn(), 1);
    EXPECT_EQ(w.visible, 1);
    const uint32_t bytes[] = {76, 153, 229, 255};
    for (int frame = 0; frame < 4; ++frame) {
        w.render();
        EXPECT_EQ(w.colour >> 24, bytes[frame]) << "frame " << frame;
        EXPECT_EQ(w.colour & 0xFFFFFFu, 0x345678u);
        EXPECT_EQ(w.getFadeState(), frame < 3 ? Widget::kFadeIn : Widget::kFadeNone);
    }
    EXPECT_FLOAT_EQ(w.alpha, 1.0f);

    w.fadeOut();
    for (int frame = 0; frame < 4; ++frame) w.render();
    EXPECT_EQ(w.alpha, 0.0f);
    EXPECT_EQ(w.colour >> 24, 0u);
    EXPECT_EQ(w.visible, 0);
    EXPECT_EQ(w.getFadeState(), Widget::kFadeNone);

    // A target above 1 is held at 1.
    Widget bright(3.0f, 0.5f);
    EXPECT_EQ(bright.targetAlpha, 1.0f);
}

TEST_F(WidgetList, VirtualScreenMapping) {
    struct Case {
        uint32_t width, height;
        int32_t px, py, vx, vy;
    };
    const Case cases[] = {
        {800, 600, 400, 300, 800, 600},
        {1280, 1024, 640, 512, 799, 599},
        {1600, 1200, 1599, 0, 1599, 0},
    };
    for (const Case& c : cases) {
        platform.width = c.width;
        platform.height = c.height;
        platform.now.clientX = c.px;
        platform.now.clientY = c.py;
        Widget::updateAll();
        const Widget::Input& in = Widget::input();
        EXPECT_EQ(in.cursorX, c.px);
        EXPECT_EQ(in.virtualX, c.vx) << c.width;
        EXPECT_EQ(in.virtualY, c.vy) << c.height;
        EXPECT_FLOAT_EQ(in.toVirtualX, 1600.0f / c.width);
        EXPECT_FLOAT_EQ(in.toScreenY, c.height / 1200.0f);
    }
}

TEST_F(WidgetList, PressCountsOverTheViewReleaseAnywhere) {
    struct Frame {
        bool over, down;
        int32_t now, previous;  // after updateAll, before renderAll
    };
    const Frame frames[] = {
        {false, true, 0, 0},   // pressed outside the view: not seen
        {false, false, 0, 0},
        {true, true, 1, 0},    // pressed over the view
        {false, true, 1, 1},   // held while the cursor leaves the view
        {false, false, 0, 1},  // released outside: seen
        {true, false, 0, 0},
    };
    // Read afresh from the platform, or handed the main loop's reading while the platform would
    // answer the opposite: the handed one counts.
    for (bool handed : {false, true}) {
        int i = 0;
        for (const Frame& f : frames) {
            SCOPED_TRACE(std::string(handed ? "handed " : "read ") + std::to_string(i++));
            WidgetPlatform::Input pointer;
            pointer.clientX = 40;
            pointer.overDevice = f.over;
            pointer.leftDown = f.down;
            if (handed) {
                platform.now.clientX = 900;
                platform.now.overDevice = !f.over;
                platform.now.leftDown = !f.down;
                Widget::updateAll(pointer);
            } else {
                platform.now = pointer;
                Widget::updateAll();
            }
            EXPECT_EQ(Widget::input().cursorX, 40);
            EXPECT_EQ(Widget::input().leftButton, f.now);
            EXPECT_EQ(Widget::input().previousLeftButton, f.previous);
            Widget::renderAll();
        }
    }
}

TEST_F(WidgetList, PassesVisitVisibleWidgetsInLayerOrder) {
    std::vector<std::string> log;
    Named top("top", 2, &log), bottom("bottom", 0, &log), hidden("hidden", 1, &log);
    hidden.visible = 0;
    Widget::updateAll();
    Widget::renderAll();
    EXPECT_EQ(log, (std::vector<std::string>{"update bottom", "update top", "render bottom", "render top"}));
    EXPECT_EQ(platform.passes, 1);
    EXPECT_EQ(platform.passesEnded, 1);
}

TEST_F(WidgetList, EmptyingWithoutDeletingLeavesNoNodeBehind) {
    // Widgets destroyed after the list was emptied (the device's release empties it first) must
    // not unlink freed nodes; ASan reports any such access.
    Named* a = new Named("a", 0);
    Named* b = new Named("b", 1);
    Widget::removeAll(false);
    EXPECT_EQ(Widget::list().getCount(), 0);
    EXPECT_FALSE(a->isInList());
    delete b;
    delete a;

    // With deletion every listed widget goes, also when a widget owns another one as a member.
    struct Owner : Named {
        struct Label : Named {
            Label() : Named("label", 1) { setMember(); }
        } label;
        explicit Owner(int* deaths) : Named("owner", 0), deaths(deaths) {}
        ~Owner() override { ++*deaths; }
        int* deaths;
    };
    int deaths = 0;
    new Owner(&deaths);
    new Named("other", 2);
    EXPECT_EQ(Widget::list().getCount(), 3);
    Widget::removeAll(true);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(Widget::list().getCount(), 0);
    EXPECT_EQ(Widget::list().first(), nullptr);
}

// Widgets still listed when the process ends go with the list once each (a member with its
// owner), and the destructors that unlink them then find nothing to unlink.
TEST(WidgetListExit, ListedWidgetsAreFreedOnceAtExit) {
    struct Part : Named {
        Part() : Named("M", 2) { setMember(); }
    };
    struct Owner : Named {
        Owner() : Named("O", 1) {}
        Part part;
    };
    EXPECT_EXIT(
        {
            new Named("A", 0);
            new Owner();
            new Named("B", 3);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
