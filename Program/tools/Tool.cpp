#include "tools/Tool.h"

#include "render2d/KeybindingsManager.h"

#include "scene/data/Document.h"
#include "scene/data/SceneUnits.h"
#include "scene/data/Viewport.h"
#include "ui/kit/ThemedSvgIconEngine.h"

#include <QIcon>
#include <QKeyEvent>
#include <QKeySequence>

#include <cmath>

namespace Vorn {

namespace {

// A typed field with any non-ASCII decimal digits written as ASCII ones, so
// that every digit typed entry takes can also be read back as a number.
QString toolAsciiDigits(QString text)
{
    for (QChar &c : text) {
        if (c.unicode() > 0x7f && c.category() == QChar::Number_DecimalDigit)
            c = QChar(u'0' + c.digitValue());
    }
    return text;
}

} // namespace

Tool::Tool(QObject *parent)
    : QAction(parent)
{
    setCheckable(true);
}

Tool::~Tool() = default;

bool Tool::isPlaceholder() const
{
    return false;
}

int Tool::surface() const
{
    return 0;
}

int Tool::transformKind() const
{
    return 0;
}

QList<ToolInsertionMode> Tool::insertionModes() const
{
    return {};
}

QList<ToolNumericOption> Tool::numericOptions() const
{
    return {};
}

QList<ToolBoolOption> Tool::boolOptions() const
{
    return {};
}

void Tool::activate(Document *doc)
{
    document = doc;
    if (!doc)
        return;
    m_aboutToRemoveConnection =
        connect(doc, &Document::aboutToRemoveObject, this, &Tool::handleObjectAboutToBeRemoved);
    m_removedConnection = connect(doc, &Document::objectRemoved, this, &Tool::handleObjectRemoved);
}

void Tool::deactivate()
{
    if (document) {
        disconnect(m_aboutToRemoveConnection);
        disconnect(m_removedConnection);
    }
    document = nullptr;
}

bool Tool::mousePressEvent(QMouseEvent *, QPointF, Document *)
{
    return false;
}

bool Tool::mouseDoubleClickEvent(QMouseEvent *, QPointF, Document *)
{
    return false;
}

bool Tool::mouseMoveEvent(QMouseEvent *, QPointF, Document *)
{
    return false;
}

bool Tool::mouseReleaseEvent(QMouseEvent *, QPointF, Document *)
{
    return false;
}

bool Tool::keyPressEvent(QKeyEvent *, Document *)
{
    return false;
}

bool Tool::keyReleaseEvent(QKeyEvent *, Document *)
{
    return false;
}

InputHints Tool::inputHints() const
{
    return {};
}

QLineF Tool::previewLine() const
{
    return QLineF();
}

QPainterPath Tool::previewPath() const
{
    return QPainterPath();
}

QPainterPath Tool::previewPathForScale(double) const
{
    return previewPath();
}

QString Tool::readoutText() const
{
    return QString();
}

QPointF Tool::readoutPosition() const
{
    return QPointF();
}

QString Tool::warningForView(double, QSize) const
{
    return QString();
}

std::optional<QCursor> Tool::cursor() const
{
    return std::nullopt;
}

bool Tool::showsCopyCursor() const
{
    return false;
}

bool Tool::isInteractionActive() const
{
    return false;
}

bool Tool::needsMouseTracking() const
{
    return false;
}

bool Tool::wheelEvent(double, Qt::KeyboardModifiers, Document *)
{
    return false;
}

bool Tool::wantsHoverIn3D() const
{
    return false;
}

void Tool::objectRemoved(const UniqueId &)
{
}

void Tool::objectAboutToBeRemoved(DocumentObject *object)
{
    if (object && object == static_cast<DocumentObject *>(viewportUnderCursor))
        viewportUnderCursor = nullptr;
}

void Tool::selectionChanged(const QList<DocumentObject *> &)
{
}

void Tool::cancel(Document *)
{
}

void Tool::applyTypedInput(Document *)
{
}

int Tool::typedFieldCount() const
{
    return 1;
}

bool Tool::acceptsTypedCharacter(QChar) const
{
    return false;
}

void Tool::setIconPath(const QString &path)
{
    iconPath = path;
    // Tool icons are drawn in one ink; a plain QIcon would paint it black,
    // which vanishes on the Dark theme's panels.
    setIcon(path.isEmpty() ? QIcon() : themedSvgIconFollowingTheme(path));
}

QString Tool::currentIconPath() const
{
    const QList<ToolInsertionMode> modes = insertionModes();
    if (insertionMode >= 0 && insertionMode < modes.size() && !modes.at(insertionMode).iconPath.isEmpty())
        return modes.at(insertionMode).iconPath;
    return iconPath;
}

void Tool::setInsertionMode(int index)
{
    if (index == insertionMode)
        return;
    insertionMode = index;
    Q_EMIT insertionModeChanged(index);
}

void Tool::updateShortcutAndToolTip()
{
    const QList<QKeySequence> sequences = KeybindingsManager::instance().shortcuts(text());
    if (!sequences.isEmpty())
        setShortcuts(sequences);
    if (shortcut().isEmpty())
        setToolTip(text());
    else
        setToolTip(QStringLiteral("%1  (%2)").arg(text(), shortcut().toString(QKeySequence::PortableText)));
}

double Tool::numericOption(const QString &key) const
{
    const auto it = numericOptionValues.constFind(key);
    if (it != numericOptionValues.cend())
        return it.value();
    for (const ToolNumericOption &option : numericOptions()) {
        if (option.key == key)
            return option.defaultValue;
    }
    return 0.0;
}

bool Tool::boolOption(const QString &key) const
{
    const auto it = boolOptionValues.constFind(key);
    if (it != boolOptionValues.cend())
        return it.value();
    for (const ToolBoolOption &option : boolOptions()) {
        if (option.key == key)
            return option.defaultValue;
    }
    return false;
}

void Tool::setNumericOption(const QString &key, double value)
{
    // Relative comparison: two zeros are equal, zero never equals a non-zero value.
    const double old = numericOption(key);
    if (std::abs(old - value) * 1e12 <= std::min(std::abs(old), std::abs(value)))
        return;
    numericOptionValues.insert(key, value);
    Q_EMIT numericOptionChanged(key, value);
}

void Tool::setBoolOption(const QString &key, bool value)
{
    if (boolOption(key) == value)
        return;
    boolOptionValues.insert(key, value);
    Q_EMIT boolOptionChanged(key, value);
}

const InputBindingMap &Tool::typedInputBindings()
{
    static const InputBindingMap bindings = [] {
        InputBindingMap map;
        map.setAction(TypeValueAction, Tool::tr("Type value"), {InputBinding::keyAnyModifiers(Qt::Key_Tab)});
        map.setAction(ApplyAction, Tool::tr("Apply"),
                      {InputBinding::keyAnyModifiers(Qt::Key_Return), InputBinding::keyAnyModifiers(Qt::Key_Enter)});
        map.setAction(EraseAction, Tool::tr("Erase"), {InputBinding::keyAnyModifiers(Qt::Key_Backspace)});
        return map;
    }();
    return bindings;
}

bool Tool::handleTypedKey(QKeyEvent *event, Document *doc)
{
    if (!event)
        return false;
    const InputBindingMap &bindings = typedInputBindings();
    if (bindings.matchesKey(TypeValueAction, event)) {
        if (typedEntryOn()) {
            typedText.clear();
            typedEntryActive = false;
        } else {
            typedEntryActive = true;
        }
        Q_EMIT typedValueChanged(typedText);
        Q_EMIT previewChanged();
        return true;
    }
    if (bindings.matchesKey(ApplyAction, event)) {
        if (!typedEntryOn())
            return false;
        applyTypedInput(doc);
        return true;
    }
    if (bindings.matchesKey(EraseAction, event)) {
        if (!typedText.isEmpty()) {
            typedText.chop(1);
            Q_EMIT typedValueChanged(typedText);
            Q_EMIT previewChanged();
            return true;
        }
        if (typedEntryActive) {
            typedEntryActive = false;
            Q_EMIT previewChanged();
            return true;
        }
        return false;
    }

    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    const qsizetype lastComma = typedText.lastIndexOf(u',');
    const QString field = lastComma < 0 ? typedText : typedText.mid(lastComma + 1);
    bool taken = false;
    if ((c >= u'0' && c <= u'9') || (c.unicode() > 0x7f && c.category() == QChar::Number_DecimalDigit))
        taken = true;
    else if (c == u'.')
        taken = !field.contains(u'.');
    else if (c == u'-')
        taken = field.isEmpty();
    else if (c == u',')
        taken = typedText.count(u',') + 1 < typedFieldCount() && !field.trimmed().isEmpty();
    else
        taken = acceptsTypedCharacter(c);
    if (!taken)
        return false;
    typedText.append(c);
    typedEntryActive = true;
    Q_EMIT typedValueChanged(typedText);
    Q_EMIT previewChanged();
    return true;
}

bool Tool::acceptsTypedKey(const QKeyEvent *event) const
{
    if (!event)
        return false;
    if (event->key() == Qt::Key_Tab)
        return true;
    const QString text = event->text();
    if (text.size() != 1)
        return false;
    const QChar c = text.at(0);
    if ((c >= u'0' && c <= u'9') || (c.unicode() > 0x7f && c.category() == QChar::Number_DecimalDigit))
        return true;
    if (c == u'-' || c == u'.')
        return true;
    if (c == u',')
        return false;
    return acceptsTypedCharacter(c);
}

void Tool::clearTypedValue()
{
    if (typedText.isEmpty() && !typedEntryActive)
        return;
    typedText.clear();
    typedEntryActive = false;
    Q_EMIT typedValueChanged(typedText);
    Q_EMIT previewChanged();
}

int Tool::typedFieldsEntered() const
{
    return typedText.isEmpty() ? 0 : int(typedText.count(u',')) + 1;
}

QString Tool::typedField(int index) const
{
    const QStringList parts = typedText.split(u',');
    return index >= 0 && index < parts.size() ? parts.at(index) : QString();
}

bool Tool::typedFieldValue(int index, double *value, bool asLength) const
{
    if (index < 0 || index >= typedFieldsEntered())
        return false;
    const QString field = toolAsciiDigits(typedField(index).trimmed());
    if (field.isEmpty())
        return false;
    double parsed = 0.0;
    bool ok = false;
    if (asLength)
        ok = SceneUnits::instance().parseLength(field, &parsed);
    else
        parsed = field.toDouble(&ok);
    if (!ok)
        return false;
    if (value)
        *value = parsed;
    return true;
}

void Tool::appendTypedValueHints(InputHints &hints) const
{
    const InputBindingMap &bindings = typedInputBindings();
    if (typedEntryOn()) {
        bindings.appendHint(hints, ApplyAction, false);
        bindings.appendHint(hints, TypeValueAction, true, tr("Use cursor"));
    } else {
        bindings.appendHint(hints, TypeValueAction, false);
    }
}

QPointF Tool::readoutAnchor(QPointF p) const
{
    return p + QPointF(18.0 / viewScale, 18.0 / viewScale);
}

double Tool::planeAngle() const
{
    return std::atan2(planeAxisX.y(), planeAxisX.x());
}

void Tool::handleObjectRemoved(const UniqueId &id)
{
    objectRemoved(id);
}

void Tool::handleObjectAboutToBeRemoved(DocumentObject *obj)
{
    objectAboutToBeRemoved(obj);
}

} // namespace Vorn
