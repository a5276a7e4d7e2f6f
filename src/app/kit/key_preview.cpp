/*
 * Catches every key press on a screen before the widget that receives it. It installs itself as
 * event filter on the screen and, through ChildAdded, on each widget added beneath it later. Each
 * press is handed once to the handler with the game's key code and modifier mask.
 */
#include "app/kit/key_preview.h"

#include <QChildEvent>
#include <QKeyEvent>
#include <QWidget>

#include "app/kit/key_codes.h"

// The screen is the parent, so the filter is deleted with the screen.
KeyPreview::KeyPreview(QWidget* screen, Handler handler) : QObject(screen), handler_(std::move(handler)) {
    watch(screen);
}

void KeyPreview::watch(QObject* o) {
    o->installEventFilter(this);
    for (QObject* c : o->children())
        if (c->isWidgetType()) watch(c);
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::ChildAdded: {
        QObject* c = static_cast<QChildEvent*>(event)->child();
        if (c && c->isWidgetType()) watch(c);
        break;
    }
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(event);
        // An unused press travels up the parent chain as the same event object. Same object,
        // timestamp and key, arriving at an ancestor of its first receiver, means it is being
        // passed on and was already offered to the handler.
        const bool passedOn = k == lastEvent_ && k->timestamp() == lastStamp_ && k->key() == lastKey_ &&
                              lastReceiver_ && watched != lastReceiver_ && watched->isWidgetType() &&
                              lastReceiver_->isWidgetType() &&
                              static_cast<QWidget*>(watched)->isAncestorOf(static_cast<QWidget*>(lastReceiver_.data()));
        if (passedOn) break;
        lastEvent_ = k;
        lastStamp_ = k->timestamp();
        lastKey_ = k->key();
        lastReceiver_ = watched;
        // Returning true stops the press before it reaches the watched widget.
        if (handler_ && handler_(keys::toKeyCode(*k), keys::toShiftMask(k->modifiers()))) return true;
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}
