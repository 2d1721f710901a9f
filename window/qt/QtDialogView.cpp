/*
 * Builds Qt widgets for the dialog template held by a DialogSession and keeps them in step with
 * the session's control states. widgets_ holds one widget per template control at the same index,
 * and every later lookup by index relies on that. User input reaches the session through signal
 * connections and the window's key and close handling. When a session call returns false, the view
 * rereads every control with refresh. refresh sets refreshing_ so that signals and focus changes
 * caused by its own updates are not sent back. The window closes only when the session reports a
 * dismissal.
 */
#include "window/qt/QtDialogView.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <climits>

#include "window/DialogUnits.h"

namespace qm {

namespace {

// Texts are 8-bit strings in the layer; Qt's 8-bit codec on Linux is UTF-8.
QString toQString(std::string_view text) {
    return QString::fromLocal8Bit(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toBytes(const QString& text) {
    return text.toLocal8Bit().toStdString();
}

// Button labels take "&" as a mnemonic mark; the templates' texts are meant literally.
QString literalButtonText(std::string_view text) {
    // For example "&Save" becomes "&&Save", which Qt shows as "&Save" with no underlined letter.
    return toQString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

// The empty nextCheckState means a click does not toggle the box itself. The click still reaches
// the session, and the checked state comes only from state.checked in refreshControl.
class ModelCheckBox final : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void nextCheckState() override {}
};

// As with the check box, a click leaves the check to the session. Together with
// setAutoExclusive(false) in buildControls, Qt never unchecks sibling buttons on its own.
class ModelRadioButton final : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void nextCheckState() override {}
};

// Centre wins over right, and left is the default. Vertical centre wins over bottom, and top is
// the default. For example ALIGN_RIGHT | ALIGN_BOTTOM gives AlignRight | AlignBottom.
Qt::Alignment staticAlignment(std::uint32_t style) {
    Qt::Alignment alignment = Qt::AlignLeft;
    if ((style & ControlStyle::ALIGN_CENTRE) != 0) {
        alignment = Qt::AlignHCenter;
    } else if ((style & ControlStyle::ALIGN_RIGHT) != 0) {
        alignment = Qt::AlignRight;
    }
    if ((style & ControlStyle::ALIGN_VCENTRE) != 0) {
        alignment |= Qt::AlignVCenter;
    } else if ((style & ControlStyle::ALIGN_BOTTOM) != 0) {
        alignment |= Qt::AlignBottom;
    } else {
        alignment |= Qt::AlignTop;
    }
    return alignment;
}

Qt::WindowFlags frameFlags(std::uint32_t frameStyle) {
    // CustomizeWindowHint makes Qt show only the decorations asked for below. A frame with BORDER
    // alone gets no title hint but stays framed, while one with neither TITLE_BAR nor BORDER is
    // frameless.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    if ((frameStyle & FrameStyle::TITLE_BAR) != 0) {
        flags |= Qt::WindowTitleHint;
    }
    if ((frameStyle & FrameStyle::SYSTEM_MENU) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((frameStyle & (FrameStyle::TITLE_BAR | FrameStyle::BORDER)) == 0) {
        flags |= Qt::FramelessWindowHint;
    }
    if ((frameStyle & FrameStyle::SYSTEM_MODAL) != 0) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    return flags;
}

}  // namespace

// The dialog window. Escape and the frame's close button raise the cancel command and Enter
// presses the button the model chooses; only a dismissal in the model closes the window.
class QtDialogWindow final : public QDialog {
  public:
    QtDialogWindow(DialogSession& session, Qt::WindowFlags flags)
        : QDialog(nullptr, flags), session_(session) {}

    // Escape and the frame's close button both call reject. Here they only raise the cancel
    // command, so the window stays open unless the session dismisses.
    void reject() override { session_.userCancels(); }

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        // The keypad modifier is dropped so that keypad Enter counts as plain Enter. Enter with
        // Shift or Control goes on to QDialog's own handling.
        const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && modifiers == Qt::NoModifier) {
            event->accept();
            session_.userPressesEnter();
            return;
        }
        QDialog::keyPressEvent(event);
    }

  private:
    DialogSession& session_;
};

QtDialogView::QtDialogView(DialogSession& session, std::uintptr_t ownerWindow) : session_(session) {
    const DialogTemplate& dialog = session.dialogTemplate();
    // The window has no Qt parent. The view owns it and deletes it in its destructor.
    window_ = new QtDialogWindow(session, frameFlags(dialog.frameStyle));
    window_->setObjectName(QStringLiteral("dialog-%1").arg(dialog.id));
    window_->setWindowTitle(toQString(dialog.title));
    window_->setModal(true);
    const PixelRect frame = session.windowRect();
    // The size is fixed, because controls are placed from the dialog's height in placeControl.
    window_->setFixedSize(frame.width, frame.height);
    buildControls();
    if (ownerWindow != 0) {
        // fromWinId wraps the owner's native window, and the view deletes that wrapper in its
        // destructor. Calling winId() forces the dialog's native window to exist, so that
        // windowHandle is available for setTransientParent.
        owner_ = QWindow::fromWinId(static_cast<WId>(ownerWindow));
        window_->winId();
        if (owner_ != nullptr && window_->windowHandle() != nullptr) {
            window_->windowHandle()->setTransientParent(owner_);
        }
    }
    // focusChanged is application-wide, and focusMovedTo ignores widgets outside this window. With
    // window_ as the context object, the connection ends when the window is deleted.
    QObject::connect(qApp, &QApplication::focusChanged, window_,
                     [this](QWidget*, QWidget* now) { focusMovedTo(now); });
    // Fills in texts and states from the session before the window is shown.
    refresh();
}

QtDialogView::~QtDialogView() {
    // Deleting the window also deletes every control, since they are all its children.
    delete window_;
    delete owner_;
}

void QtDialogView::buildControls() {
    const DialogTemplate& dialog = session_.dialogTemplate();
    QWidget* previousTabStop = nullptr;
    // Only TAB_STOP controls are chained into the tab order, in template order. Other focusable
    // controls take focus only by click.
    widgets_.reserve(dialog.controls.size());
    for (const ControlTemplate& control : dialog.controls) {
        QWidget* widget = nullptr;
        switch (control.controlClass) {
            case ControlClass::StaticText: {
                auto* label = new QLabel(window_);
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(staticAlignment(control.style));
                label->setWordWrap((control.style & ControlStyle::WORD_BREAK) != 0);
                widget = label;
                break;
            }
            case ControlClass::EntryField: {
                auto* field = new QLineEdit(window_);
                field->setFrame((control.style & ControlStyle::MARGIN) != 0);
                widget = field;
                break;
            }
            case ControlClass::ComboBox: {
                auto* combo = new QComboBox(window_);
                if ((control.style & ControlStyle::TYPING) != 0) {
                    combo->setEditable(true);
                    combo->setInsertPolicy(QComboBox::NoInsert);
                    combo->setCompleter(nullptr);
                } else {
                    // A text that the list does not hold is shown as the placeholder; it should
                    // look like any other text.
                    QPalette palette = combo->palette();
                    palette.setColor(QPalette::PlaceholderText,
                                     palette.color(QPalette::ButtonText));
                    combo->setPalette(palette);
                }
                widget = combo;
                break;
            }
            case ControlClass::RadioButton: {
                auto* radio = new ModelRadioButton(window_);
                radio->setAutoExclusive(false);
                widget = radio;
                break;
            }
            case ControlClass::CheckBox:
                widget = new ModelCheckBox(window_);
                break;
            case ControlClass::GroupBox:
                widget = new QGroupBox(window_);
                break;
            case ControlClass::PushButton: {
                auto* button = new QPushButton(window_);
                // With autoDefault off, a focused button does not become the default. Return and
                // Enter never reach QDialog's default-button handling anyway, since keyPressEvent
                // takes them first.
                button->setAutoDefault(false);
                button->setDefault((control.style & ControlStyle::DEFAULT_BUTTON) != 0);
                widget = button;
                break;
            }
        }
        if (control.id != CONTROL_ID_NONE) {
            widget->setObjectName(QStringLiteral("control-%1").arg(control.id));
        }
        const bool focusable = control.controlClass != ControlClass::StaticText &&
                               control.controlClass != ControlClass::GroupBox;
        if (!focusable) {
            widget->setFocusPolicy(Qt::NoFocus);
        } else if ((control.style & ControlStyle::TAB_STOP) != 0) {
            widget->setFocusPolicy(Qt::StrongFocus);
            if (previousTabStop != nullptr) {
                QWidget::setTabOrder(previousTabStop, widget);
            }
            previousTabStop = widget;
        } else {
            widget->setFocusPolicy(Qt::ClickFocus);
        }
        widgets_.push_back(widget);
    }
    // Placing and connecting wait until widgets_ is complete. lower puts a group box beneath the
    // controls created before it.
    for (std::size_t index = 0; index < widgets_.size(); ++index) {
        placeControl(index);
        connectControl(index);
        // Group boxes frame the controls inside them and must not cover them.
        if (dialog.controls[index].controlClass == ControlClass::GroupBox) {
            widgets_[index]->lower();
        }
    }
}

void QtDialogView::placeControl(std::size_t index) {
    const ScreenMetrics& metrics = session_.metrics();
    const ControlTemplate& control = session_.dialogTemplate().controls[index];
    const int dialogHeight = session_.windowRect().height;
    const PixelRect rect = unitsToPixels(control.rect, metrics);
    QWidget* widget = widgets_[index];
    // Converts the control's vertical position to a top edge within a window of dialogHeight
    // pixels.
    int top = topFromParentTop(rect, dialogHeight);
    int height = rect.height;
    if (control.controlClass == ControlClass::ComboBox) {
        // The template's rectangle includes the dropped-down list: the closed box sits at its top.
        height = widget->sizeHint().height();
    } else if (control.controlClass == ControlClass::EntryField) {
        // An entry field is never drawn too low for its text; it grows about its middle.
        height = std::max(rect.height, widget->minimumSizeHint().height());
        // For example, a rectangle 10 pixels high whose field needs 16 gets height 16 and moves up
        // by (16 - 10) / 2 = 3, which keeps its middle in place.
        top -= (height - rect.height) / 2;
    }
    widget->setGeometry(rect.x, top, rect.width, height);
}

void QtDialogView::connectControl(std::size_t index) {
    const ControlTemplate& control = session_.dialogTemplate().controls[index];
    QWidget* widget = widgets_[index];
    switch (control.controlClass) {
        case ControlClass::EntryField:
            QObject::connect(static_cast<QLineEdit*>(widget), &QLineEdit::textEdited, window_,
                             [this, index](const QString& text) {
                                 // textEdited fires only for the user's edits. The refreshing_
                                 // check keeps anything raised during a refresh from reaching the
                                 // session.
                                 if (!refreshing_ && !session_.userEdits(index, toBytes(text))) {
                                     refresh();
                                 }
                             });
            break;
        case ControlClass::ComboBox: {
            auto* combo = static_cast<QComboBox*>(widget);
            // activated fires only when the user picks an item. A negative item is never passed
            // on.
            QObject::connect(combo, &QComboBox::activated, window_, [this, index](int item) {
                if (!refreshing_ && item >= 0 &&
                    !session_.userChooses(index, static_cast<std::size_t>(item))) {
                    refresh();
                }
            });
            // Only editable (TYPING) combination boxes have a line edit.
            if (combo->lineEdit() != nullptr) {
                QObject::connect(
                    combo->lineEdit(), &QLineEdit::textEdited, window_,
                    [this, index](const QString& text) {
                        if (!refreshing_ && !session_.userEdits(index, toBytes(text))) {
                            refresh();
                        }
                    });
            }
            break;
        }
        case ControlClass::RadioButton:
        case ControlClass::CheckBox:
        case ControlClass::PushButton:
            // Because the check and radio classes ignore nextCheckState, a click here only reports
            // the press. Any new check state arrives in the refresh.
            QObject::connect(static_cast<QAbstractButton*>(widget), &QAbstractButton::clicked,
                             window_, [this, index] {
                                 if (!refreshing_ && !session_.userClicks(index)) {
                                     refresh();
                                 }
                             });
            break;
        case ControlClass::StaticText:
        case ControlClass::GroupBox:
            break;
    }
}

void QtDialogView::focusMovedTo(QWidget* widget) {
    if (refreshing_ || widget == nullptr) {
        return;
    }
    // The focus may sit in a part of a control, such as the entry part of a combination box.
    for (QWidget* candidate = widget; candidate != nullptr && candidate != window_;
         candidate = candidate->parentWidget()) {
        const auto found = std::find(widgets_.begin(), widgets_.end(), candidate);
        if (found != widgets_.end()) {
            session_.userFocuses(static_cast<std::size_t>(found - widgets_.begin()));
            return;
        }
    }
}

void QtDialogView::placeWindow() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area is an empty rectangle, so the window's rectangle is used
    // from origin 0 with a parent height of 0.
    const QRect screenArea = screen != nullptr ? screen->geometry() : QRect();
    const PixelRect frame = session_.windowRect();
    const QRect wanted(screenArea.x() + frame.x,
                       screenArea.y() + topFromParentTop(frame, screenArea.height()), frame.width,
                       frame.height);
    // Geometry is set only when it differs, so a refresh does not move the window again and again.
    if (window_->geometry() != wanted) {
        window_->setGeometry(wanted);
    }
}

void QtDialogView::refreshControl(std::size_t index) {
    const ControlTemplate& control = session_.dialogTemplate().controls[index];
    const ControlState& state = session_.controlState(index);
    QWidget* widget = widgets_[index];
    const QString text = toQString(state.text);
    switch (control.controlClass) {
        case ControlClass::StaticText: {
            auto* label = static_cast<QLabel*>(widget);
            if (label->text() != text) {
                label->setText(text);
            }
            break;
        }
        case ControlClass::EntryField: {
            auto* field = static_cast<QLineEdit*>(widget);
            // setMaxLength takes an int, so larger limits are clamped. For example, the largest
            // size_t becomes INT_MAX.
            field->setMaxLength(static_cast<int>(std::min<std::size_t>(state.textLimit, INT_MAX)));
            if (field->text() != text) {
                field->setText(text);
            }
            break;
        }
        case ControlClass::ComboBox: {
            auto* combo = static_cast<QComboBox*>(widget);
            QStringList items;
            for (const std::string& item : state.items) {
                items.append(toQString(item));
            }
            QStringList shown;
            for (int row = 0; row < combo->count(); ++row) {
                shown.append(combo->itemText(row));
            }
            // The list is rebuilt only when its texts differ. Otherwise every refresh would clear
            // the current item and rebuild the popup.
            if (shown != items) {
                combo->clear();
                combo->addItems(items);
            }
            if (combo->isEditable()) {
                combo->lineEdit()->setMaxLength(
                    static_cast<int>(std::min<std::size_t>(state.textLimit, INT_MAX)));
                if (combo->currentText() != text) {
                    combo->setEditText(text);
                }
            } else {
                // A text that the list does not hold gives row -1, which clears the selection and
                // shows the text as the placeholder. For example, items {"A", "B"} with text "C"
                // show "C" with no item chosen.
                const int row = static_cast<int>(items.indexOf(text));
                combo->setPlaceholderText(row < 0 ? text : QString());
                if (combo->currentIndex() != row) {
                    combo->setCurrentIndex(row);
                }
            }
            break;
        }
        case ControlClass::RadioButton:
        case ControlClass::CheckBox: {
            auto* button = static_cast<QAbstractButton*>(widget);
            const QString label = literalButtonText(state.text);
            if (button->text() != label) {
                button->setText(label);
            }
            // Set on every refresh, because clicks never change the check themselves.
            button->setChecked(state.checked);
            break;
        }
        case ControlClass::PushButton: {
            auto* button = static_cast<QAbstractButton*>(widget);
            const QString label = literalButtonText(state.text);
            if (button->text() != label) {
                button->setText(label);
            }
            break;
        }
        case ControlClass::GroupBox: {
            auto* box = static_cast<QGroupBox*>(widget);
            if (box->title() != text) {
                box->setTitle(text);
            }
            break;
        }
    }
    // Enabled and visible states are applied last, for every class of control.
    widget->setEnabled(state.enabled);
    widget->setVisible(state.visible);
}

void QtDialogView::refreshFocus() {
    const std::optional<std::size_t> focus = session_.focusIndex();
    if (!focus.has_value()) {
        return;
    }
    QWidget* wanted = widgets_[*focus];
    QWidget* current = window_->focusWidget();
    // Focus moves only when the wanted control, or an ancestor of the focused part, such as a
    // combination box around its line edit, does not already hold it.
    for (QWidget* part = current; part != nullptr && part != window_; part = part->parentWidget()) {
        if (part == wanted) {
            return;
        }
    }
    wanted->setFocus(Qt::OtherFocusReason);
}

void QtDialogView::refresh() noexcept {
    if (window_ == nullptr) {
        return;
    }
    // refreshing_ stays set for the whole update, so the signals and focus changes it triggers are
    // ignored by the handlers.
    refreshing_ = true;
    placeWindow();
    for (std::size_t index = 0; index < widgets_.size(); ++index) {
        refreshControl(index);
    }
    refreshFocus();
    refreshing_ = false;
    if (session_.isDismissed()) {
        // While exec is running, done(0) ends its loop; the value passed is not used, since the
        // result comes from the session. Before any run the window is only hidden.
        if (running_) {
            window_->done(0);
        } else {
            window_->hide();
        }
    }
}

void QtDialogView::showMessage(std::string_view title, std::string_view text) noexcept {
    QMessageBox box(QMessageBox::Critical, toQString(title), toQString(text), QMessageBox::Ok,
                    window_);
    box.setObjectName(QStringLiteral("message-box"));
    box.setTextFormat(Qt::PlainText);
    // Blocks in its own loop until the user presses Ok. For a SYSTEM_MODAL dialog, the box stays
    // on top like its owner.
    box.setWindowModality(Qt::ApplicationModal);
    if ((session_.dialogTemplate().frameStyle & FrameStyle::SYSTEM_MODAL) != 0) {
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    }
    box.exec();
}

bool QtDialogView::runUntilDismissed() noexcept {
    if (session_.isDismissed()) {
        return true;
    }
    running_ = true;
    // exec returns once refresh calls done or the loop is ended some other way. A return while the
    // session is not dismissed gives false.
    window_->exec();
    running_ = false;
    return session_.isDismissed();
}

void QtDialogView::destroy() noexcept {
    // The view must have been made with new. Nothing touches its members after this call.
    delete this;
}

}  // namespace qm
