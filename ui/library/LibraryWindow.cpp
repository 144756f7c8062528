/*
 * Lists the runs held in a log library index and lets the user filter them, read their details,
 * tag them, and ask for one to be opened or two to be compared. The constructor builds the
 * widgets, opens the index and starts a LibraryScanJob whose progress, written rows and finish
 * feed the status bar and the table. Each refresh() reads the rows matching filter() from the
 * index into a LibraryTableModel, shown through a sorting proxy. currentRow() maps the proxy's
 * current index back to a model row for showDetails(), saveTags() and openCurrent(). Opening and
 * comparing only emit signals, so other code does that work.
 */
#include "ui/library/LibraryWindow.h"

#include "core/base/TextFormat.h"
#include "core/library/BestLaps.h"
#include "core/library/LibraryScanJob.h"
#include "core/library/LibraryScanner.h"
#include "core/library/LibraryTableModel.h"
#include "core/library/SidecarTags.h"
#include "core/logs/LogMarkers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Formats a time with the "##0.0" pattern (one decimal place) and passes it through toDisplay;
// every seconds value shown in this window goes through it.
QString seconds(double s) { return toDisplay(formatNumber(s, "##0.0")); }
QString dateText(const QDateTime& t) { return toDisplay(formatDateTime(t, "yyyy-mm-dd hh:mm")); }
} // namespace

// Closing the window deletes it (WA_DeleteOnClose), so anything holding a pointer to it must
// expect that pointer to dangle.
LibraryWindow::LibraryWindow(UserPrompts& prompts, const QString& indexPath, QWidget* parent)
    : QMainWindow(parent), m_prompts(prompts), m_index(indexPath), m_model(new LibraryTableModel(this)),
      m_sorted(new QSortFilterProxyModel(this)), m_job(new LibraryScanJob(m_index.path(), this))
{
    setObjectName(QStringLiteral("LibraryWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Log Library"));
    // The widgets must exist first: the refresh() call below, and every slot wired here,
    // dereference Search, Runs, BestLaps and the other widget pointers.
    build();
    // A failed open only warns. The window still shows, and refresh() returns early while the
    // index is closed, so the table stays empty.
    if (!m_index.open())
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The log library's index could not be opened."),
                          BoxButtons::Ok, QStringLiteral("Log Library"), m_index.error());
    // rowsWritten starts this timer only when it is idle, so a burst of writes causes a single
    // refresh. For example, writes at 0, 100 and 300 ms give one refresh at 400 ms, and a write at
    // 450 ms starts a new one due at 850 ms.
    m_refreshSoon.setSingleShot(true);
    m_refreshSoon.setInterval(400);
    connect(&m_refreshSoon, &QTimer::timeout, this, &LibraryWindow::refresh);
    connect(m_job, &LibraryScanJob::progress, this, [this](int done, int total) {
        ScanProgress->setVisible(true);
        // A QProgressBar whose range is 0..0 shows a busy indicator. A total of 0 therefore
        // becomes the range 0..1, which shows an empty bar.
        ScanProgress->setRange(0, std::max(total, 1));
        ScanProgress->setValue(done);
        ScanStatus->setText(QStringLiteral("Reading logs: %1 of %2").arg(done).arg(total));
    });
    connect(m_job, &LibraryScanJob::rowsWritten, this, [this] {
        if (!m_refreshSoon.isActive())
            m_refreshSoon.start();
    });
    connect(m_job, &LibraryScanJob::finished, this, &LibraryWindow::scanFinished);
    // showFolders() reads m_job->folders(), so the folders are set before it runs.
    m_job->setFolders(LibraryScanner::defaultFolders());
    showFolders();
    // The table is filled from the index as it stands, and only then is the scan started; its new
    // rows arrive through rowsWritten.
    refresh();
    m_job->scanNow();
}

LibraryWindow::~LibraryWindow() = default;

void LibraryWindow::build()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);

    auto* filters = new QHBoxLayout;
    Search = new QLineEdit(central);
    Search->setObjectName(QStringLiteral("Search"));
    Search->setPlaceholderText(QStringLiteral("Search file names, notes, tags, comments"));
    Search->setClearButtonEnabled(true);
    ModeFilter = new QComboBox(central);
    ModeFilter->setObjectName(QStringLiteral("ModeFilter"));
    // Each mode item stores its mode as an int, which filter() casts back. The "All modes" entry
    // carries Mode::Unknown.
    ModeFilter->addItem(QStringLiteral("All modes"), int(LogSummary::Mode::Unknown));
    ModeFilter->addItem(QStringLiteral("Lap"), int(LogSummary::Mode::Lap));
    ModeFilter->addItem(QStringLiteral("Drag strip"), int(LogSummary::Mode::Drag));
    TagFilter = new QComboBox(central);
    TagFilter->setObjectName(QStringLiteral("TagFilter"));
    // An empty string marks "All tags". refresh() skips this first entry when it compares the tag
    // list and recreates it whenever it rebuilds the list.
    TagFilter->addItem(QStringLiteral("All tags"), QString());
    DateFilter = new QCheckBox(QStringLiteral("From"), central);
    DateFilter->setObjectName(QStringLiteral("DateFilter"));
    FromDate = new QDateEdit(QDate::currentDate().addMonths(-1), central);
    FromDate->setObjectName(QStringLiteral("FromDate"));
    ToDate = new QDateEdit(QDate::currentDate(), central);
    ToDate->setObjectName(QStringLiteral("ToDate"));
    for (QDateEdit* d : {FromDate, ToDate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        // The date edits start disabled; the DateFilter toggle below enables both and refreshes.
        d->setEnabled(false);
    }
    filters->addWidget(Search, 3);
    filters->addWidget(ModeFilter);
    filters->addWidget(TagFilter);
    filters->addWidget(DateFilter);
    filters->addWidget(FromDate);
    filters->addWidget(new QLabel(QStringLiteral("to"), central));
    filters->addWidget(ToDate);
    layout->addLayout(filters);

    auto* split = new QSplitter(Qt::Vertical, central);
    Runs = new QTableView(split);
    Runs->setObjectName(QStringLiteral("Runs"));
    m_sorted->setSourceModel(m_model);
    // The proxy sorts on LibraryTableModel::SortRole instead of on the displayed text.
    m_sorted->setSortRole(LibraryTableModel::SortRole);
    Runs->setModel(m_sorted);
    Runs->setSortingEnabled(true);
    // Newest runs are listed first by default.
    Runs->sortByColumn(LibraryTableModel::Date, Qt::DescendingOrder);
    Runs->setSelectionBehavior(QAbstractItemView::SelectRows);
    Runs->setSelectionMode(QAbstractItemView::SingleSelection);
    Runs->verticalHeader()->hide();
    Runs->horizontalHeader()->setStretchLastSection(true);
    Runs->setAlternatingRowColors(true);

    auto* lower = new QWidget(split);
    auto* lowerLayout = new QHBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    Details = new QPlainTextEdit(lower);
    Details->setObjectName(QStringLiteral("Details"));
    Details->setReadOnly(true);
    // A fixed-pitch font keeps the channel table, which showDetails() pads with field widths, in
    // columns.
    Details->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    auto* side = new QVBoxLayout;
    BestLaps = new QLabel(lower);
    BestLaps->setObjectName(QStringLiteral("BestLaps"));
    BestLaps->setTextFormat(Qt::PlainText);
    BestLaps->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    BestLaps->setMinimumWidth(330);
    auto* tagsForm = new QFormLayout;
    TagsEdit = new QLineEdit(lower);
    TagsEdit->setObjectName(QStringLiteral("TagsEdit"));
    TagsEdit->setPlaceholderText(QStringLiteral("fast, new tyres"));
    CommentEdit = new QLineEdit(lower);
    CommentEdit->setObjectName(QStringLiteral("CommentEdit"));
    SaveTags = new QPushButton(QStringLiteral("Save &Tags"), lower);
    SaveTags->setObjectName(QStringLiteral("SaveTags"));
    tagsForm->addRow(QStringLiteral("Tags"), TagsEdit);
    tagsForm->addRow(QStringLiteral("Comment"), CommentEdit);
    // An empty label places the button in the field column, under the two edits.
    tagsForm->addRow(QString(), SaveTags);
    side->addWidget(BestLaps, 1);
    side->addLayout(tagsForm);
    lowerLayout->addWidget(Details, 2);
    lowerLayout->addLayout(side, 1);
    split->addWidget(Runs);
    split->addWidget(lower);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    layout->addWidget(split, 1);

    auto* buttons = new QHBoxLayout;
    OpenRun = new QPushButton(QStringLiteral("&Open in Viewer"), central);
    OpenRun->setObjectName(QStringLiteral("OpenRun"));
    CompareRuns = new QPushButton(QStringLiteral("&Compare Ticked"), central);
    CompareRuns->setObjectName(QStringLiteral("CompareRuns"));
    CompareRuns->setToolTip(QStringLiteral("Tick two runs: the first opens in the viewer, the second is laid over it"));
    ScanNow = new QPushButton(QStringLiteral("&Scan"), central);
    ScanNow->setObjectName(QStringLiteral("ScanNow"));
    AddFolder = new QPushButton(QStringLiteral("Add &Folder..."), central);
    AddFolder->setObjectName(QStringLiteral("AddFolder"));
    Folders = new QLabel(central);
    Folders->setObjectName(QStringLiteral("Folders"));
    Folders->setTextFormat(Qt::PlainText);
    buttons->addWidget(OpenRun);
    buttons->addWidget(CompareRuns);
    buttons->addSpacing(20);
    buttons->addWidget(ScanNow);
    buttons->addWidget(AddFolder);
    buttons->addWidget(Folders, 1);
    layout->addLayout(buttons);
    setCentralWidget(central);

    ScanProgress = new QProgressBar(this);
    ScanProgress->setObjectName(QStringLiteral("ScanProgress"));
    ScanProgress->setMaximumWidth(220);
    ScanProgress->setVisible(false);
    ScanStatus = new QLabel(this);
    ScanStatus->setObjectName(QStringLiteral("ScanStatus"));
    statusBar()->addWidget(ScanStatus, 1);
    statusBar()->addPermanentWidget(ScanProgress);

    connect(Search, &QLineEdit::textChanged, this, &LibraryWindow::refresh);
    connect(ModeFilter, &QComboBox::currentIndexChanged, this, &LibraryWindow::refresh);
    connect(TagFilter, &QComboBox::currentIndexChanged, this, &LibraryWindow::refresh);
    connect(DateFilter, &QCheckBox::toggled, this, [this](bool on) {
        FromDate->setEnabled(on);
        ToDate->setEnabled(on);
        refresh();
    });
    connect(FromDate, &QDateEdit::dateChanged, this, &LibraryWindow::refresh);
    connect(ToDate, &QDateEdit::dateChanged, this, &LibraryWindow::refresh);
    // The selection model only exists once setModel() has been called above, so this connect must
    // come after it.
    connect(Runs->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &LibraryWindow::showDetails);
    connect(Runs, &QTableView::doubleClicked, this, &LibraryWindow::openCurrent);
    connect(OpenRun, &QPushButton::clicked, this, &LibraryWindow::openCurrent);
    connect(CompareRuns, &QPushButton::clicked, this, &LibraryWindow::compareTicked);
    connect(ScanNow, &QPushButton::clicked, m_job, &LibraryScanJob::scanNow);
    connect(AddFolder, &QPushButton::clicked, this, &LibraryWindow::addFolder);
    connect(SaveTags, &QPushButton::clicked, this, &LibraryWindow::saveTags);
    // Compare is enabled only when exactly two runs are ticked. showDetails() is rerun because its
    // first line compares the setups of the ticked pair.
    connect(m_model, &LibraryTableModel::ticksChanged, this, [this] {
        CompareRuns->setEnabled(m_model->tickedFiles().size() == 2);
        showDetails();
    });
    // Nothing is ticked yet, so the ticksChanged handler has not run to set this.
    CompareRuns->setEnabled(false);
    resize(1180, 720);
}

LibraryFilter LibraryWindow::filter() const
{
    LibraryFilter f;
    f.text = Search->text();
    f.mode = LogSummary::Mode(ModeFilter->currentData().toInt());
    f.tag = TagFilter->currentData().toString();
    // The range covers whole days, from the start of FromDate to the end of ToDate, so both edits
    // on the same day select that full day. With the box unticked, from and to keep the defaults
    // of LibraryFilter.
    if (DateFilter->isChecked()) {
        f.from = FromDate->date().startOfDay();
        f.to = ToDate->date().endOfDay();
    }
    return f;
}

void LibraryWindow::refresh()
{
    // With no open index there is nothing to read. The table, tag list and best laps then keep
    // whatever they last showed.
    if (!m_index.isOpen())
        return;
    // The current file is remembered before setRows() replaces the rows, so that the same run can
    // be selected again afterwards.
    const QString current = currentRow() ? currentRow()->file() : QString();
    m_model->setRows(m_index.rows(filter()));

    // The tags offered follow the index; the one chosen stays chosen.
    const QString chosen = TagFilter->currentData().toString();
    const QStringList tags = m_index.allTags();
    QStringList offered;
    // Index 0 is "All tags", so the comparison starts at 1 and compares only the real tags, in
    // order.
    for (int i = 1; i < TagFilter->count(); ++i)
        offered.append(TagFilter->itemData(i).toString());
    if (offered != tags) {
        // Blocking signals stops clear() and addItem() from firing currentIndexChanged, which
        // would call refresh() again from inside itself.
        const QSignalBlocker quiet(TagFilter);
        TagFilter->clear();
        TagFilter->addItem(QStringLiteral("All tags"), QString());
        for (const QString& t : tags)
            TagFilter->addItem(t, t);
        // findData() gives -1 when the chosen tag is no longer in the index; max(0, …) then falls
        // back to "All tags".
        TagFilter->setCurrentIndex(std::max(0, TagFilter->findData(chosen)));
    }

    QString best = QStringLiteral("Best laps of the %1 runs listed").arg(m_model->rowCount());
    // The best five laps are taken over the rows now in the model, that is, only the runs passing
    // the filter. index is zero-based, so a RankedLap with index 2 is printed as "lap 3".
    const std::vector<RankedLap> laps = bestLaps(m_model->rows(), 5);
    if (laps.empty())
        best += QStringLiteral(":\n  no complete lap");
    for (size_t i = 0; i < laps.size(); ++i)
        best += QStringLiteral("\n%1. %2 s  lap %3 of %4  (%5)")
                    .arg(i + 1)
                    .arg(seconds(laps[i].seconds))
                    .arg(laps[i].index + 1)
                    .arg(QFileInfo(laps[i].file).fileName(), dateText(laps[i].when));
    BestLaps->setText(best);

    // A row is found again by comparing the File column's tooltip with the remembered file() path.
    // If no row matches, nothing is selected here and showDetails() falls back to the no-row case.
    for (int r = 0; r < m_sorted->rowCount(); ++r)
        if (m_sorted->index(r, LibraryTableModel::File).data(Qt::ToolTipRole).toString() == current) {
            Runs->selectionModel()->setCurrentIndex(m_sorted->index(r, 0),
                                                    QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            break;
        }
    // Columns are fitted to their contents only once, on the first non-empty fill, so later
    // refreshes leave widths the user has dragged. Each width is capped at 240.
    if (!m_sized && m_model->rowCount() > 0) {
        Runs->resizeColumnsToContents();
        // A long fault or note must not push the other columns out of sight.
        for (int c = 0; c < LibraryTableModel::Columns; ++c)
            Runs->setColumnWidth(c, std::min(Runs->columnWidth(c), 240));
        m_sized = true;
    }
    // Called unconditionally so that the detail pane and the Open and Save Tags buttons follow the
    // selection after the rows change.
    showDetails();
}

const LibraryRow* LibraryWindow::currentRow() const
{
    const QModelIndex at = Runs->selectionModel()->currentIndex();
    // The current index belongs to the sorting proxy and must be mapped to a source row before the
    // model is asked. The result is nullptr when nothing is current.
    return at.isValid() ? m_model->rowAt(m_sorted->mapToSource(at).row()) : nullptr;
}

void LibraryWindow::showDetails()
{
    const LibraryRow* r = currentRow();
    OpenRun->setEnabled(r != nullptr);
    SaveTags->setEnabled(r != nullptr);
    QString text;
    const QStringList ticked = m_model->tickedFiles();
    // The setup line appears only when exactly two runs are ticked, whether or not a row is
    // current. It is left out unless both runs are found in the index and both setups are known.
    if (ticked.size() == 2) {
        const auto a = m_index.row(ticked[0]), b = m_index.row(ticked[1]);
        if (a && b && a->setup.known() && b->setup.known())
            text +=
                a->setup.checksum == b->setup.checksum && !a->setup.checksum.isEmpty()
                    ? QStringLiteral("The two ticked runs ran the same setup.\n\n")
                    : QStringLiteral("The two ticked runs ran different setups: dashctl config diff \"%1\" \"%2\"\n\n")
                          .arg(a->setup.file, b->setup.file);
    }
    // With no current row only the comparison line is shown, and TagsEdit and CommentEdit keep
    // their earlier text.
    if (!r) {
        Details->setPlainText(text);
        return;
    }
    const LogSummary& s = r->summary;
    text += r->file() + QLatin1Char('\n');
    if (!s.ok())
        text += QStringLiteral("Could not be read whole: %1\n").arg(s.error);
    text += QStringLiteral("Made %1, uploaded %2, %3 s\n")
                .arg(s.made.isValid() ? dateText(s.made) : QStringLiteral("(no date)"), dateText(s.uploaded),
                     seconds(s.durationS));
    if (s.mode == LogSummary::Mode::Lap) {
        QStringList laps;
        for (double t : s.lapTimes)
            laps.append(seconds(t));
        text += QStringLiteral("%1 complete laps: %2\n").arg(s.laps).arg(laps.join(QStringLiteral("  ")));
    } else if (s.mode == LogSummary::Mode::Drag) {
        QStringList marks;
        // dragTimes and kDragFeet are read with the same index, so slot i is reported at
        // kDragFeet[i] feet. Empty slots are skipped, and "no Start mark" is printed when every
        // slot is empty.
        for (size_t i = 0; i < s.dragTimes.size(); ++i)
            if (s.dragTimes[i])
                marks.append(QStringLiteral("%1 ft %2 s")
                                 .arg(kDragFeet[i])
                                 .arg(toDisplay(formatNumber(*s.dragTimes[i], "##0.0"))));
        text += QStringLiteral("Drag strip: %1\n")
                    .arg(marks.isEmpty() ? QStringLiteral("no Start mark") : marks.join(QStringLiteral(", ")));
    }
    for (const QString& n : s.notes)
        text += QStringLiteral("Note: %1\n").arg(n);
    if (r->setup.known())
        text += QStringLiteral("Setup: %1 (%2 %3, by %4), SHA-1 %5\n")
                    .arg(r->setup.file, r->setup.how, dateText(r->setup.at), r->setup.matchedBy,
                         r->setup.checksum.isEmpty() ? QStringLiteral("- (the file is gone)") : r->setup.checksum);
    else
        text += QStringLiteral("Setup: not known (no burn or backup before this upload)\n");
    const std::vector<ChannelSummary> channels = m_index.channels(r->file());
    if (!channels.empty())
        text += QStringLiteral("\nChannel              min         max         avg\n");
    // left(18) with a width of -18 left-aligns the name in exactly 18 characters, and the numbers
    // are right-aligned in 11. For example, "RPM" is followed by 15 spaces.
    for (const ChannelSummary& c : channels)
        text += QStringLiteral("%1 %2 %3 %4\n")
                    .arg(c.name.left(18), -18)
                    .arg(toDisplay(formatNumber(c.min, "######0.00")), 11)
                    .arg(toDisplay(formatNumber(c.max, "######0.00")), 11)
                    .arg(toDisplay(formatNumber(c.avg, "######0.00")), 11);
    Details->setPlainText(text);
    // Tags are joined with ", ", the same shape as the TagsEdit placeholder, so the text reads
    // back through parseTags in saveTags().
    TagsEdit->setText(r->tags.join(QStringLiteral(", ")));
    CommentEdit->setText(r->comment);
}

void LibraryWindow::saveTags()
{
    const LibraryRow* r = currentRow();
    if (!r)
        return;
    // setTags() returns an empty string on success and the reason otherwise.
    const QString why = m_index.setTags(r->file(), SidecarTags::parseTags(TagsEdit->text()), CommentEdit->text());
    if (!why.isEmpty())
        m_prompts.message(BoxIcon::Exclamation, QStringLiteral("The tags could not be kept beside the log."),
                          BoxButtons::Ok, QStringLiteral("Log Library"), why);
    // The refresh runs whether or not the save worked. Because it ends in showDetails(), the edits
    // are refilled from the index, so after a failure the typed tags give way to the stored ones.
    refresh();
}

void LibraryWindow::addFolder()
{
    const QString folder = m_prompts.folderName(QStringLiteral("Add a folder of logs"));
    // An empty name means no folder was picked, so nothing changes and no scan starts.
    if (folder.isEmpty())
        return;
    QStringList added = LibraryScanner::addedFolders();
    // A folder already in the list is not added a second time.
    if (!added.contains(folder))
        added.append(folder);
    LibraryScanner::setAddedFolders(added);
    // The job's folder list is reread from defaultFolders() after the added list is stored, and
    // the label is redrawn before the new scan starts.
    m_job->setFolders(LibraryScanner::defaultFolders());
    showFolders();
    m_job->scanNow();
}

void LibraryWindow::showFolders()
{
    // The label joins the folders on one line with "; ", and the tooltip puts each folder on its
    // own line.
    Folders->setText(QStringLiteral("Folders: ") + m_job->folders().join(QStringLiteral("; ")));
    Folders->setToolTip(m_job->folders().join(QLatin1Char('\n')));
}

void LibraryWindow::openCurrent()
{
    if (const LibraryRow* r = currentRow())
        emit openRun(r->file());
}

void LibraryWindow::compareTicked()
{
    const QStringList ticked = m_model->tickedFiles();
    // The first ticked file is emitted first; the button tooltip says that one opens in the viewer
    // and the second is laid over it.
    if (ticked.size() == 2)
        emit compareRuns(ticked[0], ticked[1]);
}

void LibraryWindow::scanFinished(const ScanReport& report)
{
    ScanProgress->setVisible(false);
    // The refresh happens before the report is checked, so the table reflects whatever the index
    // now holds even when the scan failed.
    refresh();
    if (!report.ok()) {
        ScanStatus->setText(QStringLiteral("The index could not be written: %1").arg(report.error));
        return;
    }
    // The count is the whole index, not the filtered table. An example status reads "12 runs. Last
    // scan: 2 new, 1 changed, 0 removed, 1 with a fault; not found: …".
    QString status = QStringLiteral("%1 runs. Last scan: %2 new, %3 changed, %4 removed")
                         .arg(m_index.count())
                         .arg(report.added)
                         .arg(report.changed)
                         .arg(report.removed);
    if (report.failed > 0)
        status += QStringLiteral(", %1 with a fault").arg(report.failed);
    if (!report.missingFolders.isEmpty())
        status += QStringLiteral("; not found: %1").arg(report.missingFolders.join(QStringLiteral(", ")));
    ScanStatus->setText(status);
}
