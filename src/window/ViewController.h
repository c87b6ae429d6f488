#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "controls/Tempo.h"
#include "language/Tagger.h"
#include "melody/WordClassTable.h"
#include "phrases/PhraseList.h"
#include "window/widgets/TextView.h"

class QLabel;
class QAbstractScrollArea;
class QScrollArea;
class QMouseEvent;

namespace partsong {

class BorderedScrollArea;
class Button;
class Console;
class CustomButton;
class CustomSlider;
class Defaults;
class GSAudio;
class Haptics;
class LegendPopup;
class NoteRowView;
class Notices;
class ReviewRequester;
class RunLoop;
class ShareSheet;
class StackView;
class TaggerModel;
struct SceneInfo;

enum class RenderFormat;

// Asks where the melody is to be exported and as what: calls `chosen` once
// the user has picked a file, never when they cancel. It may return before that.
using ExportPathChooser =
    std::function<void(QWidget* parent, std::function<void(const QString& path, RenderFormat format)> chosen)>;

class AlertPresenter;
class AudioEngine;
class Dictation;
class DictationScreen;
class RecognitionRequest;
class RecognitionTask;
class SpeechRecognizer;
class SpeechRecognizerFactory;

// What the controller needs from the world around it. The app passes the
// real adapters; tests pass doubles.
struct ControllerServices {
    std::shared_ptr<Defaults> defaults;
    Console* console = nullptr;
    RunLoop* runLoop = nullptr;
    Haptics* haptics = nullptr;
    ReviewRequester* reviewRequester = nullptr;
    ShareSheet* shareSheet = nullptr;  // where the sentence is shared; null presents nothing
    AlertPresenter* alerts = nullptr;  // null shows none
    Notices* notices = nullptr;        // problems the user should know of; null shows none
    // Dictation: the recognisers, and the engine whose input is the
    // microphone. Without them there is no recogniser and no microphone.
    SpeechRecognizerFactory* speechRecognizers = nullptr;
    std::shared_ptr<AudioEngine> audioEngine;
    GSAudio* audio = nullptr;   // the sound pool melodies play through; null plays nothing
    std::string noSoundOutput;  // why the pool plays silently; empty when it has a sound output
    std::shared_ptr<const TaggerModel> model;
    // The app's connected scenes at the moment of asking.
    std::function<std::vector<SceneInfo>()> connectedScenes;
    double statusBarHeight = 0.0;
};

// The one screen. It owns every piece of the app's state; each operation is
// a thin method over the core units that hold the logic.
class ViewController : public QWidget, public TextViewDelegate {
    Q_OBJECT
public:
    explicit ViewController(ControllerServices services, QWidget* parent = nullptr);
    ~ViewController() override;

    // State, in declaration order.
    std::int64_t appOpenCount = 0;
    bool hasUsedAppBefore = false;
    std::shared_ptr<Defaults> defaults;
    std::vector<std::string> savedPhrases;
    StackView* stackView = nullptr;
    StackView* stackView2 = nullptr;
    BorderedScrollArea* scrollView = nullptr;  // the phrase list
    std::vector<CustomButton*> buttons;
    std::string results;
    std::shared_ptr<AudioEngine> audioEngine;
    std::shared_ptr<SpeechRecognizer> speechRecognizer;
    std::shared_ptr<RecognitionRequest> recognitionRequest;
    std::shared_ptr<RecognitionTask> recognitionTask;
    bool isRecording = false;
    TextView* textView = nullptr;
    NoteRowView* textView2 = nullptr;
    Button* playButton = nullptr;
    Button* typeButton = nullptr;
    Button* speakButton = nullptr;
    float time = kInitialTime;
    CustomSlider* timeSlider = nullptr;
    QLabel* timeLabel = nullptr;
    QLabel* timeIcon = nullptr;
    QLabel* timeIcon2 = nullptr;
    Button* saveButton = nullptr;
    Button* shareButton = nullptr;
    std::vector<std::string> melody;
    WordClassTable dictionary{};  // the chosen palette's colours for the note row
    // The stretch of the entry area's text each note of `melody` stands for,
    // in UTF-16 units.
    std::vector<TextRange> noteSources;
    // The note under the pointer, and the note of the playing melody that
    // sounds, each as marked in the note row and the entry area.
    std::optional<std::size_t> hoveredNote;
    std::optional<std::size_t> soundingNote;

    // Dictation.
    void startStopRecording(Button* sender);
    void stopRecording();
    // Start-up: launch bookkeeping, the screen's composition, the rating check.
    void viewDidLoad();
    void sliderValueDidChange(CustomSlider* sender);
    void play();
    void scanFrom(const std::string& from);
    void showMelody();
    void handleTap();
    void saveButtonAction(Button* sender);
    void shareButtonAction(Button* sender);
    void presentShareSheet();
    void changeButton(CustomButton* sender);
    void deleteButton(CustomButton* sender);
    void scrollViewDidScroll(QAbstractScrollArea* sender);
    void removeAllArrangedSubviews(StackView* stack);
    void typeFromButton(Button* sender);
    void playFromButton(Button* sender);
    void buttonExit(Button* sender);
    void buttonDown(Button* sender);
    // TextViewDelegate
    void textViewDidChange(TextView* view) override;
    bool shouldChangeTextInRange(TextView* view, int start, int length, const QString& replacement) override;
    void textViewDidBeginEditing(TextView* view) override;
    void textViewDidEndEditing(TextView* view) override;

    // The save button's face while the phrase list is closed.
    void putBackSaveButtonIdleTitle();
    // The save button's face while the phrase list is open.
    void putSaveButtonOpenTitle();
    void askForReview();
    // The keyboard: placeholder, initial focus, Tab order and the window's shortcuts.
    void makeKeyboardAccess();
    void orderTabChain();
    void orderContextMenu();

    // The stored palette, and the context menu's "Colours" entries that change it.
    void makePaletteActions();
    // Redraws the note row in `palette` and stores the choice.
    void choosePalette(const Palette& palette);

    // Export: the "Export Melody…" action (Ctrl+E, in the context menu) asks
    // where, then writes the melody there as `partsong render` does.
    void makeExportActions();
    void exportMelody();
    void exportMelodyTo(const std::string& path, RenderFormat format);
    // The file dialog by default.
    void setExportPathChooser(ExportPathChooser chooser) { exportPathChooser_ = std::move(chooser); }

    // The note row's key: what a note says when hovered, the legend of the
    // classes, the playing note's mark, and stopping the melody.
    QString noteToolTip(std::size_t index) const;
    void noteHovered(std::optional<std::size_t> index);
    void noteSounding(std::optional<std::size_t> index);
    // Takes the melody on show as the one playing, and gives what marks its
    // notes as they sound: the observer play() hands to the sound pool.
    std::function<void(std::optional<std::size_t>)> followPlaying();
    void showLegend();
    LegendPopup* legend() const;
    void stopPlaying();

    const ControllerServices& services() const { return services_; }
    // Services that need the controller's window to exist first.
    void setReviewRequester(ReviewRequester* requester) { services_.reviewRequester = requester; }
    void setShareSheet(ShareSheet* sheet) { services_.shareSheet = sheet; }
    void setAlertPresenter(AlertPresenter* alerts) { services_.alerts = alerts; }
    void setNotices(Notices* notices) { services_.notices = notices; }
    void setConnectedScenes(std::function<std::vector<SceneInfo>()> scenes) {
        services_.connectedScenes = std::move(scenes);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void composeScreen();
    void makeNoteActions();
    // Shows hoveredNote and soundingNote in the note row and the entry area.
    void markNotes();
    void configureButton(Button* button, const struct ButtonStyle& style);
    void releaseSpring(Button* sender);
    void makeDictation();
    void rebuildPhraseRows();
    void handFocusOnFrom(CustomButton* leaving);
    // Takes in what a change of the stored list left, and tells the user
    // when it did not reach the store.
    void takeStoredPhrases(const StoredPhrases& stored, const std::string& failureTitle,
                           const std::string& failureLead);
    double rootHeight() const { return height(); }
    double rootWidth() const { return width(); }

    ControllerServices services_;
    std::unique_ptr<DictationScreen> dictationScreen_;
    std::unique_ptr<SpeechRecognizerFactory> noRecognizers_;
    std::shared_ptr<Dictation> dictation_;
    WriteFailureNotice phraseWriteNotice_;
    WriteFailureNotice paletteWriteNotice_;
    bool noSoundOutputShown_ = false;
    ExportPathChooser exportPathChooser_;
    // Which scan the melody shown comes from, and which one is playing: a
    // playing note is marked only while its melody is on show.
    std::uint64_t melodyVersion_ = 0;
    std::uint64_t playingVersion_ = 0;
    QPointer<LegendPopup> legend_;
};

}  // namespace partsong
