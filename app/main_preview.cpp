// SPDX-FileCopyrightText: 2026 Quillmere
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The preview and the blend-type selector on the window: the frame composed from the form's state
// and put on the screen at once, the selector painted and stepped.
#include "app/main_form.h"

#include "app/probe.h"
#include "app/text_box.h"
#include "app/widgets.h"
#include "preview/renderer.h"
#include "preview/selector.h"
#include "text/characters.h"

#include <QComboBox>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <limits>

QImage TfmMain::ComposeFrame(
    const std::vector<qsizetype> *bounds, const std::vector<TCharColor> *sequence) const
{
    TPreviewInputs inputs;
    inputs.Text = edMain ? edMain->text() : QString();
    inputs.Background = FBackground;
    inputs.Color1 = FColor1;
    inputs.Color2 = FColor2;
    inputs.Color3 = FColor3;
    inputs.Color4 = FColor4;
    inputs.BlendType = FBlendType;
    inputs.Font = Font();
    inputs.ClientWidth = ClientWidth();
    inputs.ClientHeight = ClientHeight();
    inputs.OuterWidth = Width();
    inputs.OuterHeight = Height();
    inputs.TopDockHeight = Dock971 ? Dock971->Height() : 0;
    inputs.BottomDockHeight = Dock972 ? Dock972->Height() : 0;
    // On a scaled screen the frame is composed at the screen's own resolution, in the same
    // logical geometry.
    inputs.DevicePixelRatio = Preview ? Preview->devicePixelRatioF() : devicePixelRatioF();
    inputs.Space = FBlendSpace;
    inputs.Vision = FColorVision;
    inputs.MarkBelow = FMarkLowContrast ? ContrastThreshold() : 0;
    inputs.Bounds = bounds;
    inputs.Sequence = sequence;
    return ComposePreviewFrame(inputs);
}

const TfmMain::TCharacterColours &TfmMain::CurrentCharacters()
{
    TCharacterColours &current = FCharacters;
    const QString text = edMain ? edMain->text() : QString();
    if (text != current.Text) {
        UpdateCharacterBounds(current.Bounds, current.Text, text);
        current.Text = text;
        current.Length = static_cast<std::int32_t>(std::min<qsizetype>(
            static_cast<qsizetype>(current.Bounds.size()) - 1, std::numeric_limits<std::int32_t>::max()));
        current.ColouredFor.reset();
    }
    const TCharacterColours::TColouring colouring { { FColor1, FColor2, FColor3, FColor4 }, FBlendType,
        FBlendSpace };
    if (current.ColouredFor != colouring) {
        RebuildColorSequence(
            current.Sequence, current.Length, FColor1, FColor2, FColor3, FColor4, FBlendType, FBlendSpace);
        current.ColouredFor = colouring;
    }
    return current;
}

void TfmMain::edMainChange()
{
    const TCharacterColours &characters = CurrentCharacters();
    UpdateAccess(&characters.Sequence, characters.Length);
    UpdateOutputLength();
    // While the window is hidden (FormCreate loading the saved text) there is nothing to draw
    // on; the first paint composes the frame.
    if (Preview && Preview->isVisible())
        Preview->repaint();
}

void TfmMain::FormPaint(QPainter &painter)
{
    const TCharacterColours &characters = CurrentCharacters();
    PaintFrame(painter, ComposeFrame(&characters.Bounds, &characters.Sequence));
}

// Copies the client rectangle of the frame to the preview area, which shows the part of the
// client area between the docks; the docks are widgets of their own and stay on top.
void TfmMain::PaintFrame(QPainter &painter, const QImage &frame)
{
    if (!Preview)
        return;
    const QPoint clientOrigin(0, height() - ClientHeight()); // the client area lies below the menu bar
    const QPoint areaAt = Preview->mapTo(this, QPoint(0, 0)) - clientOrigin;
    const qreal ratio = frame.devicePixelRatio();
    const QRect logicalFrame(QPoint(0, 0), (QSizeF(frame.size()) / ratio).toSize());
    const QRect client = QRect(0, 0, ClientWidth(), ClientHeight()) & logicalFrame;
    const QRect shown = client & QRect(areaAt, Preview->size());
    // The source rectangle is in the frame's device pixels: a plain copy at the screen's ratio.
    if (!shown.isEmpty())
        painter.drawImage(QRectF(shown.translated(-areaAt)), frame,
            QRectF(shown.x() * ratio, shown.y() * ratio, shown.width() * ratio, shown.height() * ratio));
    Probe::FramePainted();
}

void TfmMain::PaintBox1Paint(QPainter &painter)
{
    // The pictures are built from their pixel tables the first time the selector shows.
    if (Icon1.isNull()) {
        Icon1 = BlendIcon(btTwoColor);
        Icon2 = BlendIcon(btFanOut);
        Icon3 = BlendIcon(btInterleaved);
        Icon4 = BlendIcon(btFanIn);
        Icon5 = BlendIcon(btThreeColor);
    }
    const QImage *pictures[] = { &Icon1, &Icon2, &Icon3, &Icon4, &Icon5 };
    if (FBlendType < btTwoColor || FBlendType > btThreeColor)
        return; // the toolbar's background shows
    painter.drawImage(QPoint(0, 0),
        RenderBlendSelector(*pictures[FBlendType], FBlendType, FColor1, FColor2, FColor3, FColor4));
}

void TfmMain::PaintBox1MouseDown(Qt::MouseButton button)
{
    // The stored type is any 32-bit integer: a step wraps around 32 bits and comes back into
    // 0..4 only through exactly 5 (left button) or exactly -1 (any other button).
    const auto value = static_cast<std::uint32_t>(FBlendType);
    if (button == Qt::LeftButton) {
        FBlendType = static_cast<TBlendType>(value + 1u);
        if (FBlendType == 5)
            FBlendType = btTwoColor;
    } else {
        FBlendType = static_cast<TBlendType>(value - 1u);
        if (FBlendType == -1)
            FBlendType = btThreeColor;
    }
    if (PaintBox1)
        PaintBox1->repaint();
    edMainChange();
    // The colours and type no longer stand for a saved scheme. ComboBox1Change follows only the
    // user's choice in the list (activated), so setting the index runs no handler.
    if (ComboBox1)
        ComboBox1->setCurrentIndex(-1);
}
