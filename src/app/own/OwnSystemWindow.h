#pragma once
// The window "Своя система уравнений": a system typed in an editor with line numbers, the boxes
// of its settings and Решить; the run's table (copied or saved as the command line prints it)
// and its plots (each variable against x and a phase plane of two chosen variables through
// every accepted pass, the estimated error and the step against x, the convergence study);
// Open, Save and Save as for system files, the examples in a menu, the last
// file opened again at the next start, and a question before unsaved changes are lost.
#include <QMainWindow>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include <QElapsedTimer>
#include <cstdint>
#include <vector>

#include "OwnRun.h"
#include "OwnSystemFile.h"
#include "OwnSystemPlan.h"
#include "PlotPasses.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QProgressDialog;
class QPushButton;
class QTabWidget;
class QTableView;
class QTimer;
class TLineNumberEditor;
class TOwnWork;
class TPlotView;
class TResultsModel;

class TOwnSystemWindow : public QMainWindow {
public:
    explicit TOwnSystemWindow(QWidget* Parent = nullptr);
    ~TOwnSystemWindow() override;

    // Reads a system file into the editor (OwnSystemFile.h); false (with a message box) when it
    // is not opened. File names carry a name's bytes that are not UTF-8 as lone surrogates.
    bool OpenFile(const QString& FileName);
    // Writes the editor's text to FileName and makes it the window's file; a character device
    // is written in place and does not become the window's file. False (with a message box
    // naming the cause) when nothing was saved.
    bool SaveTo(const QString& FileName);
    // "" when saved, else the cause; written here, on the caller's thread.
    std::string SaveTableTo(const QString& FileName) const;
    // Сохранить таблицу…, as the button does it: the table shown written to FileName on a
    // thread of its own, the line under the results saying so and then how it went. Nothing
    // happens while a table is being saved or a run is under way.
    void SaveTableInBackground(const QString& FileName);
    // Копировать таблицу, as the button and Ctrl+C in the table do it: the table shown made into
    // text on the save's thread, then put on the clipboard here, the line under the results
    // saying so. Nothing happens while a table is being saved or copied or a run is under way.
    void CopyTable();
    // Whether a table is being saved or copied.
    bool SavingTable() const;
    // True when nothing is unsaved, or the user saved or chose to discard it.
    bool MayDiscard();

    // Решить, as the button does it: the run starts on a thread of its own, its rows shown as
    // they come; nothing happens while a run or a study is under way.
    void Solve();
    // Whether a run or a study is under way.
    bool Running() const;
    // Milliseconds from the start of the last Solve to its table and plots drawn.
    double LastSolveMs() const { return LastSolveMs_; }
    const OwnResults& Results() const { return *Results_; }
    // The last run's passes kept for the plots; null until it is over.
    const PlotPasses* Passes() const { return Passes_.get(); }
    QString FileName() const { return FileName_; }
    bool Modified() const;

    // Test seam: when set, asked for a file name instead of the file dialog ("" for Cancel).
    static inline std::function<QString(bool Saving, const QString& Filter)> FileNameHook;

    // The pause in typing after which the text is read again and its error shown.
    static constexpr int CheckAfterMs = 400;
    // The first size where the screen has room for it.
    static constexpr int DefaultWidth = 1250;
    static constexpr int DefaultHeight = 780;
    // The title's name: the file's, an example's, or "" for a new text.
    QString ShownName() const;

    // Where the last file opened or saved is kept for the next start.
    static constexpr const char* LastFileKey = "own-system/last-file";

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    QWidget* MakeEditorSide();
    QWidget* MakeResultsSide();
    void MakeMenus();
    // Example: the example's name when the text is one of the examples.
    void LoadText(const QString& Text, const QString& FileName, const QString& Example = {});
    // The text read as the language reads it, the run left alone: its error shown and its line
    // marked (the cursor stays), or that it reads.
    void CheckText();
    // The results shown are of a text or box that has changed since: greyed and said so.
    void MarkStale();
    // The table's columns as wide as their contents or their headers' longest word, the
    // headers wrapped on two lines, so that the whole table fits at the window's first size.
    void FitColumns();
    void LoadFile(const OwnFileRead& Read, const QString& FileName);
    void RememberFile() const;
    static QString LastFile();
    void ShowBoxes(const OwnBoxes& Boxes);
    void FollowTextSettings();
    // The plan of the text with the boxes' settings written into it, or false with the error
    // shown and marked.
    bool PlanFromWindow(OwnPlan& Plan);
    void RunStudyNow();
    // The buttons off and the progress window made for a work of Steps steps, shown at once
    // with FirstText, or at the first progress when it is empty; EndWork undoes it.
    void StartWork(const QString& Caption, int Steps, const QString& FirstText);
    void ShowProgress(const QString& Text, int Done);
    void EndWork();
    // What the run's thread sends: more rows, then the end (Stopped: why, if it stopped early).
    void AddRows(const OwnResults& More);
    // Stopped: why the run ended early (empty if it did not); NotProven: from which x nothing
    // is proven, where the proof was asked for and stopped.
    void RunEnded(const QString& Stopped, const QString& NotProven, std::uint64_t Passes);
    // The run's accepted passes, once it is over: the plots drawn through them.
    void ShowPasses(std::shared_ptr<const PlotPasses> Passes);
    void DrawStudy(const std::vector<StudyResult>& Results);
    OwnBoxes BoxesShown() const;
    void ShowMessage(const QString& Text, bool Error);
    void ShowResults();
    // Fresh becomes the results shown (Results_), the old ones left to whoever shares them.
    void ShowNewResults(OwnResults Fresh);
    void DrawCurves();
    void DrawPhase();
    void UpdateTitle();
    void Open();
    bool Save();
    bool SaveAs();
    void SaveTable();
    void TableSaved(const QString& FileName, const std::string& Refusal);
    void ShowSaveStatus(const QString& Text, bool Error);
    // The save and the copy share the save's thread: both buttons wait while either works.
    void EnableTableButtons(bool Enabled);
    void SavePlot(TPlotView* View);
    QString AskFileName(bool Saving, const QString& Filter, const QString& Suffix);

    TLineNumberEditor* Editor_;
    QLabel* Message_;
    QLineEdit* Eps_;
    QLineEdit* HMin_;
    QLineEdit* To_;
    QLineEdit* Every_;
    QComboBox* Scheme_;
    QCheckBox* Prove_;  // the proven digits beside the correct ones, off by default
    QPushButton* Solve_;
    QTabWidget* Tabs_;
    QTableView* Table_;
    TResultsModel* Model_;
    QLabel* Summary_;
    QLabel* Stale_;
    QLabel* SaveStatus_;  // the table's save: under way, done or failed
    QPushButton* SaveTable_;
    QPushButton* CopyTable_;
    QTimer* Check_;           // the pause in typing
    bool Rewriting_ = false;  // Решить writes the boxes into the text
    TPlotView* Curves_;
    TPlotView* Phase_;
    QComboBox* PhaseX_;
    QComboBox* PhaseY_;
    TPlotView* Errors_;
    TPlotView* StepPlot_;
    TPlotView* Study_;
    QPushButton* StudyButton_;
    QMenu* Examples_;
    // Replaced whole by each Решить and grown only by its run, so a save shares it unchanged.
    std::shared_ptr<OwnResults> Results_;
    std::shared_ptr<const PlotPasses> Passes_;  // the last run's, once it is over
    std::size_t Stride_ = 1;                    // every Stride_-th row is drawn
    QElapsedTimer Clock_;                       // from Решить
    QProgressDialog* Progress_ = nullptr;
    QProgressBar* ProgressBar_ = nullptr;  // Progress_'s
    std::unique_ptr<TOwnWork> Saving_;  // the table's save or copy, finished before the rest goes
    std::unique_ptr<TOwnWork> Work_;    // last: its thread is waited for before the rest goes
    OwnBoxes TextBoxes_;                // the settings the text gave when last read
    QString FileName_;
    QString ExampleName_;  // the example loaded, while no file is the window's
    OwnFileForm Form_;     // the file's byte-order mark and line ends, kept by a save
    double LastSolveMs_ = 0;
};
