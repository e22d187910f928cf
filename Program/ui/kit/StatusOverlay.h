#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

#include <functional>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;
class QVariantAnimation;

namespace Vorn {

// StatusOverlay: the transient message area at the right end of the main
// window's status bar. Any part of the program posts an info, warning or error
// with a timeout, a priority and an optional detail key, keeps the returned
// token and may withdraw the message with it. Of all messages up, the one
// with the highest priority (the latest among equals) is shown as a coloured
// glyph and a pill; warnings and errors pulse and fly in once. A click opens
// the message's details. With no message left it shows the "ready" dot.
// GUI thread only.
class StatusOverlay : public QWidget
{
    Q_OBJECT

public:
    using Token = quint64;
    enum Kind { Ready = 0, Info = 1, Warning = 2, Error = 3 };

    struct Message
    {
        int kind = Ready;
        QString text;
        int priority = 0;
        qint64 sequence = 0;
        QString detailKey;
    };

    // Opens the detail dialog of a clicked message (window, kind, text, detail
    // key); installed by the application, which owns the dialogs.
    using DetailOpener = std::function<void(QWidget *window, int kind, const QString &text, const QString &detailKey)>;
    static void setDetailOpener(DetailOpener opener);

    explicit StatusOverlay(QWidget *parent = nullptr);

    // A timeout of 0 or less keeps the message until it is withdrawn; a negative
    // priority means the default (the kind: errors over warnings over infos).
    Token postMessage(int kind, const QString &text, int timeoutMs, int priority = -1,
                      const QString &detailKey = QString());
    Token postInfo(const QString &text, int timeoutMs, int priority = -1, const QString &detailKey = QString());
    Token postWarning(const QString &text, int timeoutMs, int priority = -1, const QString &detailKey = QString());
    Token postError(const QString &text, int timeoutMs, int priority = -1, const QString &detailKey = QString());

    int shownKind() const { return m_shownKind; }
    QString shownText() const { return m_shownText; }
    QString shownDetailKey() const { return m_shownDetailKey; }
    bool isPulsing() const;
    qint64 entranceGeneration() const { return m_entranceGeneration; }
    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *textLabel() const { return m_textLabel; }
    QWidget *entrancePopup() const;

    static QString glyph(int kind);
    static QColor kindColour(int kind);

public slots:
    void clear(Vorn::StatusOverlay::Token token);
    void showReady();

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    class EntrancePopup;

    void refresh();
    void playEntrance();

    QLabel *m_iconLabel = nullptr;
    QLabel *m_textLabel = nullptr;
    QGraphicsOpacityEffect *m_iconEffect = nullptr;
    QPropertyAnimation *m_pulse = nullptr;
    EntrancePopup *m_popup = nullptr;
    QVariantAnimation *m_entrance = nullptr;
    QHash<Token, Message> m_messages;
    Token m_nextToken = 1;
    qint64 m_nextSequence = 1;
    int m_shownKind = Ready;
    QString m_shownText;
    QString m_shownDetailKey;
    qint64 m_entranceGeneration = 0;
};

} // namespace Vorn
