// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The About box, fmAbout.
#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QFrame;

class TfmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfmAbout(QWidget *parent = nullptr);

    // The controls are made when the box is first shown (laying out their texts is most of the
    // box's cost, and few runs open it); until then they are null. CreateControls makes them
    // at once; it does nothing once they exist.
    void CreateControls();

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *Button1 = nullptr;
    QLabel *Label5 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label6 = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *Label8 = nullptr;
    QFrame *Bevel1 = nullptr;

public slots:
    void Button1Click();

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void LayOut();
};

extern TfmAbout *fmAbout;
