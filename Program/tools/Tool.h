#pragma once

#include "render2d/InputBindingMap.h"
#include "ui/kit/InputHint.h"
#include "tools/ToolRecords.h"

#include "scene/data/UniqueId.h"

#include <QAction>
#include <QCursor>
#include <QHash>
#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QKeyEvent;
class QMouseEvent;

namespace Vorn {

class Document;
class DocumentObject;
class Viewport;

// Tool: the base of every interactive tool. A checkable action whose text is
// the tool's name and its key-binding id; its tool set makes it the active
// tool, and while active the canvas and the 3D viewport hand it their events in
// document coordinates and ask it what to draw. Before each event the views
// write their context into the public fields below (they are never reset
// between events, except the plane frame, which the 3D viewport restores).
//
// The base also carries what all tools share: typed numeric entry (Tab to type,
// Return to apply, Backspace to erase, fields separated by commas), per-tool
// numeric and boolean options, insertion modes, input hints, and the shortcut
// and tooltip from the user's key bindings. A tool needs no document to exist:
// tools switched by the main window are activated without one and take the
// document from each event.
class Tool : public QAction
{
    Q_OBJECT

public:
    // The fixed typed-entry actions of every tool.
    enum TypedEntryAction : qint32 { TypeValueAction = 10000, ApplyAction = 10001, EraseAction = 10002 };

    explicit Tool(QObject *parent = nullptr);
    ~Tool() override;

    // ---- View context, written by the views before they forward an event.
    Document *document = nullptr; // the document given at activation
    double viewScale = 1.0; // pixels per scene unit of the forwarding view
    QPointF cursorPosition; // scene point under the pointer before snapping
    Viewport *viewportUnderCursor = nullptr; // sheet viewport under the pointer
    std::function<DocumentObject *(QPointF)> objectPicker; // the object at a scene point
    bool snapEnabled = true;
    QPointF planeOrigin{0.0, 0.0};
    QPointF planeAxisX{1.0, 0.0};
    QPointF planeAxisY{0.0, 1.0};
    bool planeIsHorizontal = true;
    QPointF rawCursorPosition; // the unsnapped point of the forwarded event
    bool rawCursorValid = false;

    // ---- Typed entry and options (written through the operations below).
    QString typedText;
    bool typedEntryActive = false;
    QString iconPath;
    int insertionMode = 0;
    QHash<QString, double> numericOptionValues;
    QHash<QString, bool> boolOptionValues;

    // ---- Virtual operations, in the order every tool family relies on.
    virtual bool isPlaceholder() const;
    // 0: 2D canvas only; 1: 3D viewport only; 2: both.
    virtual int surface() const;
    // 0 none, 1 move, 2 rotate, 3 scale: the 3D transform gizmo's mode.
    virtual int transformKind() const;
    virtual QList<ToolInsertionMode> insertionModes() const;
    virtual QList<ToolNumericOption> numericOptions() const;
    virtual QList<ToolBoolOption> boolOptions() const;
    virtual void activate(Document *document);
    virtual void deactivate();
    // The mouse and key handlers answer whether they used the event; an unused
    // event stays with the view.
    virtual bool mousePressEvent(QMouseEvent *event, QPointF point, Document *document);
    virtual bool mouseDoubleClickEvent(QMouseEvent *event, QPointF point, Document *document);
    virtual bool mouseMoveEvent(QMouseEvent *event, QPointF point, Document *document);
    virtual bool mouseReleaseEvent(QMouseEvent *event, QPointF point, Document *document);
    virtual bool keyPressEvent(QKeyEvent *event, Document *document);
    virtual bool keyReleaseEvent(QKeyEvent *event, Document *document);
    virtual InputHints inputHints() const;
    virtual QLineF previewLine() const;
    virtual QPainterPath previewPath() const;
    virtual QPainterPath previewPathForScale(double viewScale) const;
    virtual QString readoutText() const;
    virtual QPointF readoutPosition() const;
    virtual QString warningForView(double viewScale, QSize viewSize) const;
    virtual std::optional<QCursor> cursor() const;
    virtual bool showsCopyCursor() const;
    virtual bool isInteractionActive() const;
    virtual bool needsMouseTracking() const;
    virtual bool wheelEvent(double steps, Qt::KeyboardModifiers modifiers, Document *document);
    virtual bool wantsHoverIn3D() const;
    virtual void objectRemoved(const UniqueId &id);
    virtual void objectAboutToBeRemoved(DocumentObject *object);
    virtual void selectionChanged(const QList<DocumentObject *> &selection);
    virtual void cancel(Document *document);
    virtual void applyTypedInput(Document *document);
    virtual int typedFieldCount() const;
    virtual bool acceptsTypedCharacter(QChar character) const;

    // ---- Identity
    void setIconPath(const QString &path);
    QString currentIconPath() const;
    // Stores any index (readers check the range) and announces a change.
    void setInsertionMode(int index);
    // Takes the shortcuts stored under the action text, then sets the tooltip.
    void updateShortcutAndToolTip();

    // ---- Options: stored values, else the option list's default, else 0/false.
    double numericOption(const QString &key) const;
    bool boolOption(const QString &key) const;
    void setNumericOption(const QString &key, double value);
    void setBoolOption(const QString &key, bool value);

    // ---- Typed entry
    bool handleTypedKey(QKeyEvent *event, Document *document);
    // Whether the key could start typed entry; changes nothing.
    bool acceptsTypedKey(const QKeyEvent *event) const;
    void clearTypedValue();
    bool typedEntryOn() const { return typedEntryActive || !typedText.isEmpty(); }
    int typedFieldsEntered() const;
    QString typedField(int index) const;
    // Parses field `index` (as a length in the display unit with `asLength`);
    // writes `value` only on success.
    bool typedFieldValue(int index, double *value, bool asLength) const;
    void appendTypedValueHints(InputHints &hints) const;
    static const InputBindingMap &typedInputBindings();

    // p moved 18 pixels right and down on screen: where readouts stand.
    QPointF readoutAnchor(QPointF p) const;
    // The rotation of planeAxisX in radians.
    double planeAngle() const;

Q_SIGNALS:
    void previewChanged();
    void typedValueChanged(const QString &text);
    void objectInserted(Vorn::DocumentObject *obj);
    void insertionModeChanged(int index);
    void numericOptionChanged(const QString &key, double value);
    void boolOptionChanged(const QString &key, bool value);
    void cursorChanged();
    void inputHintsChanged();
    void errorRaised(const QString &message);

private Q_SLOTS:
    void handleObjectRemoved(const Vorn::UniqueId &id);
    void handleObjectAboutToBeRemoved(Vorn::DocumentObject *obj);

private:
    QMetaObject::Connection m_aboutToRemoveConnection;
    QMetaObject::Connection m_removedConnection;
};

} // namespace Vorn
