// The confirmation dialog, fmDialog, reused for every confirmation.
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
    void btnOKClick();
    void btnCancelClick();
};

extern TfmDialog *fmDialog;
