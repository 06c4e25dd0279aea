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

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

extern TfmAbout *fmAbout;
