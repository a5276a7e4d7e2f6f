#pragma once
// The shared file, colour and message dialogs. Screens reach them through this
// interface so tests can answer them; the program uses the Qt dialogs.
#include <QColor>
#include <QString>
#include <optional>

class QFileDialog;
class QWidget;

// The application's title: the program's name, and the title of every
// message box that names none of its own.
inline const QString kAppTitle = QStringLiteral("Korvan");

class ICommonDialog {
public:
    struct FileRequest {
        QString title;
        QString folder;    // start folder
        QString filter;    // "Description (*.ext)|*.ext" pairs as the screens give them; "" lists every file
        QString fileName;  // preselected name; "" for none
    };
    virtual ~ICommonDialog() = default;
    // The chosen file's full path, or nothing when the user cancels.
    virtual std::optional<QString> openFile(const FileRequest& r) = 0;
    // The name as chosen; it does not ask about replacing a file: the caller
    // asks about the file it will really write (after adding an extension).
    virtual std::optional<QString> saveFile(const FileRequest& r) = 0;
    virtual std::optional<QColor> chooseColour(const QColor& initial, const QString& title) = 0;
    // A box with OK and Cancel; true for OK. A box with an empty title
    // carries the application's (kAppTitle).
    virtual bool confirmOkCancel(const QString& text, const QString& title) = 0;
    // A box with OK.
    virtual void message(const QString& text, const QString& title) = 0;
};

// The Qt dialogs (not the platform's own), styled for the game.
class QtCommonDialog : public ICommonDialog {
public:
    explicit QtCommonDialog(QWidget* parent = nullptr) : parent_(parent) {}
    std::optional<QString> openFile(const FileRequest& r) override;
    std::optional<QString> saveFile(const FileRequest& r) override;
    std::optional<QColor> chooseColour(const QColor& initial, const QString& title) override;
    bool confirmOkCancel(const QString& text, const QString& title) override;
    void message(const QString& text, const QString& title) override;

    // "Text (*.a)|*.a|Other (*.b)|*.b" as Qt name filters.
    static QString toQtFilter(const QString& filter);
    // The game's file dialog: the Qt one, in the detail view and large enough
    // to show names, sizes, types and dates whole.
    static void prepare(QFileDialog& d);

private:
    QWidget* parent_;
};
