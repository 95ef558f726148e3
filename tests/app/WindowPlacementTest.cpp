#include <QTest>

#include "app/WindowPlacement.h"

namespace kadrum {

class WindowPlacementTest : public QObject {
    Q_OBJECT

  private Q_SLOTS:
    void centringKeepsCoordinatesAtZeroOrAbove() {
        struct Case {
            QSize frame;
            QRect area;
            QPoint expected;
        };
        const Case cases[] = {
            {{200, 100}, {0, 0, 800, 600}, {300, 250}},
            {{200, 100}, {1920, 0, 1000, 800}, {2320, 350}},
            {{1000, 700}, {0, 0, 800, 600}, {0, 0}},
            {{300, 100}, {-1000, 0, 800, 600}, {0, 250}},
        };
        for (const Case& c : cases) {
            QCOMPARE(CentredPosition(c.frame, c.area), c.expected);
        }
    }

    void aTitleBarOnSomeScreenStaysWhereItIs() {
        const QList<QRect> screens = {{0, 0, 1920, 1080}, {1920, 200, 1280, 1024}};
        struct Case {
            QRect frame;
            QPoint expected;
        };
        const Case cases[] = {
            // Partly off the screens, but the title bar can be grabbed.
            {{1800, 900, 600, 400}, {1800, 900}},
            {{-500, 100, 600, 400}, {-500, 100}},
            {{3100, 1000, 600, 400}, {3100, 1000}},
            // The title bar above every screen, the window's body on the first.
            {{100, -50, 600, 400}, {100, 0}},
            // Nowhere near a screen: brought onto the first one.
            {{-5000, -5000, 600, 400}, {0, 0}},
            {{9000, 9000, 600, 400}, {1320, 680}},
            // The title bar above the second screen, which starts lower than the first.
            {{2000, 150, 600, 400}, {2000, 200}},
            // Larger than the screen it is brought onto: its top-left corner goes on it.
            {{-9000, 50, 2500, 400}, {0, 50}},
        };
        for (const Case& c : cases) {
            QCOMPARE(TitleBarInView(c.frame, 24, screens), c.expected);
        }
    }

    // A window is never made larger than the available area, its frame included; at a scale of
    // 2 a 1 000-pixel screen has 500 pixels for the 508 of the main window's design.
    void aWindowFitsTheAvailableArea() {
        struct Case {
            QSize size;
            QSize frame;
            QRect area;
            QSize expected;
        };
        const Case cases[] = {
            {{621, 508}, {0, 0}, {0, 0, 960, 500}, {621, 500}},
            {{621, 508}, {4, 30}, {0, 0, 960, 500}, {621, 470}},
            {{1800, 1200}, {4, 30}, {0, 0, 960, 500}, {956, 470}},
            {{400, 300}, {4, 30}, {0, 0, 960, 500}, {400, 300}},
        };
        for (const Case& c : cases) {
            QCOMPARE(SizeWithin(c.size, c.frame, c.area), c.expected);
        }
    }

    void aFrameIsMovedJustInsideTheArea() {
        const QRect area(0, 0, 800, 600);
        struct Case {
            QRect frame;
            QPoint expected;
        };
        const Case cases[] = {
            {{100, 100, 200, 100}, {100, 100}},
            {{700, 550, 200, 100}, {600, 500}},
            {{-50, -20, 200, 100}, {0, 0}},
            // Larger than the area: its top-left corner on it.
            {{-50, 300, 900, 700}, {0, 0}},
        };
        for (const Case& c : cases) {
            QCOMPARE(PositionInside(c.frame, area), c.expected);
        }
    }

    void withoutScreensNothingMoves() {
        QCOMPARE(TitleBarInView({-5000, -5000, 10, 10}, 24, {}), QPoint(-5000, -5000));
    }
};

}  // namespace kadrum

QTEST_GUILESS_MAIN(kadrum::WindowPlacementTest)
#include "WindowPlacementTest.moc"
