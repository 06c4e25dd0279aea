// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The About box and the confirmation dialog show their whole text whatever font the desktop
// substitutes for their design font: the design sizes are the smallest they take, and a taller
// or wider font makes them grow instead of cutting a line or letting two overlap.
#include "shell_support.h"

#include "app/about.h"
#include "app/dialog.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

using shell::TModalAnswer;

namespace {
// Where a control is short of the room its text needs, or leaves the window; empty when none.
QString Cramped(const QWidget *control)
{
    const QString name = control->objectName();
    const QRect place = control->geometry();
    // Geometry is in the parent's coordinates, so it compares directly with the parent's rect,
    // which starts at 0,0. A control that sticks out is reported at once, without its text being
    // measured.
    if (!control->parentWidget()->rect().contains(place))
        return name + QStringLiteral(" reaches out of the window");
    const QFontMetrics metrics(control->font());
    QString text;
    if (const auto *label = qobject_cast<const QLabel *>(control))
        text = label->text();
    else if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        text = button->text();
    // A control that is neither a label nor a button, such as a plain frame, leaves text empty and
    // only has to pass the bounds check above.
    if (text.isEmpty())
        return {};
    // A wrapping label has no single line to measure, so it is asked how high its text becomes at
    // the width it has now. Too narrow a label shows up here as too little height.
    if (const auto *label = qobject_cast<const QLabel *>(control); label && label->wordWrap()) {
        if (label->heightForWidth(place.width()) > place.height())
            return QStringLiteral("%1 needs %2 pixels of height, has %3")
                .arg(name)
                .arg(label->heightForWidth(place.width()))
                .arg(place.height());
        return {};
    }
    // A check box also needs room for its indicator and the gap beside it, which the bare text
    // width leaves out, so its size hint replaces the advance.
    int needed = metrics.horizontalAdvance(text);
    if (qobject_cast<const QCheckBox *>(control))
        needed = control->sizeHint().width();
    // An exact fit passes: text 60 pixels wide in a 60 pixel control is fine, 61 is reported.
    // Width and height are both tested, as a larger font can outgrow either one.
    if (needed > place.width() || metrics.height() > place.height())
        return QStringLiteral("%1 needs %2 x %3, has %4 x %5")
            .arg(name)
            .arg(needed)
            .arg(metrics.height())
            .arg(place.width())
            .arg(place.height());
    return {};
}

// Two of the controls that overlap, or empty.
QString Overlapping(const QList<QWidget *> &controls)
{
    // Starting j after i visits each pair once and never compares a control with itself; five
    // controls give ten pairs. The rectangles are comparable only when the controls share a
    // parent, and ones that merely touch share no pixel and do not intersect.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                return controls[i]->objectName() + QStringLiteral(" overlaps ") + controls[j]->objectName();
    return {};
}

// What is wrong with the box as it is shown, or empty.
QString Problems(QWidget *box, const QList<QWidget *> &controls, QSize designSize)
{
    QStringList problems;
    for (const QWidget *control : controls)
        if (const QString cramped = Cramped(control); !cramped.isEmpty())
            problems << cramped;
    if (const QString overlap = Overlapping(controls); !overlap.isEmpty())
        problems << overlap;
    // The outer size, any window frame included, is a lower limit only: a box that grew for a
    // larger font passes.
    if (box->frameGeometry().width() < designSize.width()
        || box->frameGeometry().height() < designSize.height())
        problems << QStringLiteral("smaller than the design");
    return problems.join(QStringLiteral("; "));
}
} // namespace

// Each dialog is opened once per font row, measured by Problems while it is on screen and then
// closed by one of its own buttons. The forms are globals that outlive a row, so cleanup has to
// undo the font a row has set.
class TestDialogFonts : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(shell::MainWindowReady()); }
    void cleanup()
    {
        QFont design(QStringLiteral("MS Sans Serif"));
        design.setPointSize(8);
        fmAbout->setFont(design);
        fmDialog->setFont(design);
    }
    void confirmationDialog_data() { Fonts(); }
    void confirmationDialog();
    void aboutBox_data() { Fonts(); }
    void aboutBox();

private:
    static void Fonts();
};

void TestDialogFonts::Fonts()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("points");
    // Three families in two sizes make six rows, named like "DejaVu Sans 10 pt". Both dialogs take
    // their rows from here, so a font added to the list is tried on each.
    for (const QString &family :
        { QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans") })
        for (int points : { 8, 10 })
            QTest::addRow("%s %d pt", qPrintable(family), points) << family << points;
}

void TestDialogFonts::confirmationDialog()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    // Without the family Qt would quietly substitute another, and the row would measure a font it
    // does not name. The skip ends this row only.
    if (!QFontDatabase::hasFamily(family))
        QSKIP("the font is not installed (dev/setup installs it)");
    QFont font(family);
    font.setPointSize(points);
    fmDialog->setFont(font);
    fmMain->FConfirmationsOff = false;

    QString problems;
    // Runs while SaveSettings is still waiting on the dialog, so the geometry is that of the shown
    // window and is taken before the click closes it. The findings go out through problems,
    // because a failing check in here would leave only the lambda, with the dialog still open.
    TModalAnswer answer([&](QWidget *modal) {
        problems = Problems(modal,
            { fmDialog->txMainText, fmDialog->cbNoShow, fmDialog->Bevel1, fmDialog->btnOK,
                fmDialog->btnCancel },
            QSize(313, 172));
        fmDialog->btnCancel->click();
    });
    fmMain->SaveSettings();
    // Checked first, since problems is also empty when no dialog came up and the callback never
    // ran.
    QVERIFY(answer.Answered());
    QCOMPARE(answer.ObjectName(), QStringLiteral("fmDialog"));
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

void TestDialogFonts::aboutBox()
{
    QFETCH(QString, family);
    QFETCH(int, points);
    if (!QFontDatabase::hasFamily(family))
        QSKIP("the font is not installed (dev/setup installs it)");
    QFont font(family);
    font.setPointSize(points);
    fmAbout->setFont(font);

    QString problems;
    TModalAnswer answer([&](QWidget *modal) {
        problems = Problems(modal,
            { fmAbout->Label1, fmAbout->Label5, fmAbout->Label2, fmAbout->Label3, fmAbout->Label4,
                fmAbout->Label6, fmAbout->Label7, fmAbout->Label8, fmAbout->Bevel1, fmAbout->Button1 },
            QSize(295, 214));
        fmAbout->Button1->click();
    });
    fmMain->About1Click();
    QVERIFY(answer.Answered());
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

int main(int argc, char **argv)
{
    return shell::RunWithForms<TestDialogFonts>(argc, argv);
}
#include "tst_dialog_fonts.moc"
