// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The confirmation dialog, fmDialog, reused for every confirmation. The caller sets the caption,
// the text of txMainText and cbNoShow, runs exec() and goes on only when it returns 1 (OK).
#pragma once

#include <QDialog>

class QLabel;
class QCheckBox;
class QPushButton;
class QFrame;

class TfmDialog : public QDialog {
    Q_OBJECT
public:
    explicit TfmDialog(QWidget *parent = nullptr);

    QLabel *txMainText = nullptr;
    QCheckBox *cbNoShow = nullptr;
    QLabel *Image1 = nullptr;
    QFrame *Bevel1 = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

public slots:
    void btnOKClick(); // ends the dialog with 1
    void btnCancelClick(); // ends the dialog with -1

    void setVisible(bool visible) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void ApplyOuterSize();
    void LayOut();
    bool FPlaced = false; // centred on the screen at the first showing, then left where it was
    QMargins FAppliedMargins;
    QSize FGrowth; // what the font needs beyond the design size
};

extern TfmDialog *fmDialog;
