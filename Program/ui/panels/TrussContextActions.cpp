#include "ui/panels/TrussContextActions.h"

#include "scene/data/Document.h"
#include "scene/data/RigMemberObject.h"
#include "ui/kit/ThemeManager.h"

#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace Vorn {

TrussContextActions::TrussContextActions(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto *button = new QPushButton(tr("Select Connected"), this);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button);
    connect(button, &QPushButton::clicked, this, &TrussContextActions::onClicked);
    connect(ThemeManager::instance(), &ThemeManager::themeChanged, this, &TrussContextActions::applyTheme);
    applyTheme();
    hide();
}

void TrussContextActions::setDocument(Document *doc)
{
    document = doc;
}

void TrussContextActions::setSelection(const QList<QObject *> &objects)
{
    selection.clear();
    for (QObject *object : objects)
        selection.append(object);
    connectedMembers = false;
    for (QObject *object : objects) {
        auto *member = qobject_cast<RigMemberObject *>(object);
        if (member && (!member->isEndFree(0) || !member->isEndFree(1))) {
            connectedMembers = true;
            break;
        }
    }
}

void TrussContextActions::onClicked()
{
    if (!document)
        return;
    // The window selects the rig itself; this only asks whether there is one.
    for (const QPointer<QObject> &object : std::as_const(selection)) {
        auto *member = qobject_cast<RigMemberObject *>(object.data());
        if (member && !collectRigMembers(document, member->id(), true).empty()) {
            emit selectConnectedRequested();
            return;
        }
    }
}

void TrussContextActions::applyTheme()
{
    const auto &palette = ThemeManager::instance()->palette;
    setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %4; "
                                 "border-radius: 4px; padding: 4px 12px; font-size: 11px; }"
                                 "QPushButton:hover { background: %2; }")
                      .arg(ThemeManager::cssRgba(palette.panelText), ThemeManager::cssRgba(palette.hoverTint),
                           ThemeManager::cssRgba(palette.accent)));
}

void TrussContextActions::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &palette = ThemeManager::instance()->palette;
    painter.setBrush(palette.windowBackground);
    painter.setPen(QPen(palette.borderColor, 1.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRoundedRect(QRectF(1, 1, width() - 2, height() - 2), 8, 8);
}

} // namespace Vorn
