#pragma once

#include <functional>

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "app/WindowPlacement.h"

namespace kadrum {

// The version as the about window shows it: major and minor, "1.1".
QString VersionNumberText(int major, int minor);

// The about window: the program's name, picture, version and purpose, a dedication, and the
// links to its maker; a link whose address is empty is left out.
class TAboutFrm : public QDialog {
    Q_OBJECT
  public:
    // The addresses default to the ones the program was built with.
    explicit TAboutFrm(QWidget* owner = nullptr);
    TAboutFrm(QWidget* owner, const QString& homePage, const QString& email);

    // Shows the window modally, centred on its owner the first time.
    void ShowModal();

    // Opens a link in the desktop's associated program; replaceable for tests.
    std::function<void(const QUrl&)> OpenUrl;

    QLabel& VersionLbl() { return m_versionLbl; }
    QLabel& HomePageLbl() { return m_label4; }
    QLabel& EmailLbl() { return m_label6; }

    void Label4Click();
    void Label6Click();

  protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void FormCreate();
    static void MakeLink(QLabel& label);
    static void MakeLine(QFrame& line);

    QWidget* m_owner;
    FirstShowPlacement m_placement;
    QLabel m_label1;
    QLabel m_image1;
    QLabel m_versionLbl;
    QFrame m_bevel2;
    QLabel m_label2;
    QLabel m_label8;
    QFrame m_bevel1;
    QLabel m_label7;
    QLabel m_label9;
    QLabel m_label10;
    QFrame m_bevel3;
    QLabel m_label3;
    QLabel m_label4;
    QLabel m_label5;
    QLabel m_label6;
    QPushButton m_button1;
    QVBoxLayout m_layout;
    QGridLayout m_titleGrid;
    QGridLayout m_linkGrid;
    QHBoxLayout m_buttonRow;
};

}  // namespace kadrum
