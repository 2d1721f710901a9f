// A pseudo-terminal for tests: a tmux server of the test's own, with one window of a fixed size
// running one shell command. The test types keys into it and reads its screen, its cursor and
// its modes the way a user's terminal shows them.
//
// Every wait polls the screen with a deadline; nothing depends on a program being quick.
// The window stays after its command has ended, so what the command left on the screen can be
// read; the server ends with the object.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qm::testing {

class TmuxTerminal {
  public:
    // Generous: only a program that hangs comes near it, also under the sanitizers.
    static constexpr int PATIENCE_SECONDS = 60;

    // Runs `command` with /bin/sh in a window of `columns` by `rows` cells. TERM is `terminal`.
    TmuxTerminal(int columns, int rows, const std::string& command,
                 const std::string& terminal = "screen");
    TmuxTerminal(const TmuxTerminal&) = delete;
    TmuxTerminal& operator=(const TmuxTerminal&) = delete;
    ~TmuxTerminal();

    bool isStarted() const { return started_; }
    // A folder that lives as long as the object, for the command's files.
    const std::string& directory() const { return directory_; }

    // The screen's rows, trailing blanks removed.
    std::vector<std::string> screen() const;
    // One row with its attributes and colours as escape sequences.
    std::string styledRow(int row) const;
    // Waits until some row contains `text`; false after the deadline.
    bool waitForText(const std::string& text, int seconds = PATIENCE_SECONDS) const;
    bool waitUntil(const std::function<bool()>& condition, int seconds = PATIENCE_SECONDS) const;

    // Keys by tmux's names: "Tab", "BTab", "Enter", "Escape", "Space", "Down", "F4", "C-c".
    void pressKeys(const std::vector<std::string>& keys) const;
    // Characters typed as they are.
    void type(const std::string& text) const;
    void resize(int columns, int rows) const;

    // A value of tmux's formats for the pane, such as "#{cursor_x}" or "#{alternate_on}".
    std::string paneValue(const std::string& format) const;
    int cursorColumn() const { return std::stoi(paneValue("#{cursor_x}")); }
    int cursorRow() const { return std::stoi(paneValue("#{cursor_y}")); }

    // The whole screen as one text, for failure messages.
    std::string dump() const;

  private:
    std::string tmux(const std::vector<std::string>& arguments) const;

    std::string directory_;
    std::string socket_;
    bool started_ = false;
};

// The column, counted in characters, where `text` starts in `row`; -1 when it is not there.
int columnOf(const std::string& row, const std::string& text);

// Reads a whole file; empty when there is none.
std::string readFile(const std::string& path);

// A word quoted for /bin/sh.
std::string shellQuoted(const std::string& word);

}  // namespace qm::testing
