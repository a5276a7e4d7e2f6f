#pragma once
// Key preview: sees every key pressed anywhere on a screen before the focused
// control does, so a list or a text box cannot swallow Home, End or Delete
// before the screen's key handler has seen them. Controls added later are
// watched too.
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

class KeyPreview : public QObject {
    Q_OBJECT
public:
    // Returns true when the key is handled and must not reach the control.
    using Handler = std::function<bool(int keyCode, int shiftMask)>;

    KeyPreview(QWidget* screen, Handler handler);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void watch(QObject* o);
    Handler handler_;
    // The press seen last and its first receiver: a press that an unhandling
    // control passes on to its parent is not handled twice.
    const QEvent* lastEvent_ = nullptr;
    quint64 lastStamp_ = 0;
    int lastKey_ = 0;
    QPointer<QObject> lastReceiver_;
};
