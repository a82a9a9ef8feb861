/*
 * Writes the finished model as one HTML page, from the head to the closing tag, straight to the
 * stream, so the order of the calls in WritePage is the order of the page. Each curve comes from
 * Plot, which is given a function that picks one value from a level or says it has none. The
 * obstacle bars and the two tables walk the model themselves. Nothing here changes the model, so
 * the outliers and breather flags must be set before. The class names written into the SVG and the
 * tables are the ones kStyle gives colours to.
 */
#include "ReportPage.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iomanip>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace Tool::Report {

namespace {

// Sizes of one plot in SVG units. The left margin holds the tick labels and the bottom one the
// level labels. With the 10 kept free on the right, the drawing area is 1034 wide and 152 high.
constexpr double kWidth = 1100;
constexpr double kHeight = 190;
constexpr double kLeft = 56;
constexpr double kTop = 14;
constexpr double kBottom = 24;

// Serves both for text between tags and for attribute values in double quotes; single quotes pass
// unchanged, so attributes must use double ones. Going character by character keeps the "&" of a
// replacement from being replaced again. UTF-8 letters pass through, as their bytes never equal
// the four characters.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Uses a stream of its own, so the fixed notation and precision don't stay set on the page's
// stream. Fixed notation also keeps exponents out: 0.3333 gives "0.33".
std::string Number(double value, int decimals = 2) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(decimals) << value;
    return text.str();
}

// Goes by the start of the level type, so every type that begins with "Boss" counts.
bool IsBoss(const LevelEntry& level) {
    return level.kind.rfind("Boss", 0) == 0;
}

// The levels a player meets in the sequence (the packs are played apart).
std::vector<size_t> SequenceOf(const Model& model) {
    // Holds indices into model.levels. In Plot, k is a place in this list and sequence[k] the
    // level's index, and the two must not be mixed up.
    std::vector<size_t> sequence;
    for (size_t i = 0; i < model.levels.size(); ++i) {
        if (!model.levels[i].pack)
            sequence.push_back(i);
    }
    return sequence;
}

using Value = std::function<std::optional<double>(const LevelEntry&)>;

// One measure over the sequence: a line through the levels it has a value for, group starts as faint
// rules, and markers for breathers (green), special levels (orange), bosses (red) and tutorials (blue).
void Plot(const Model& model, const std::string& title, const std::string& note, const Value& value,
          std::ostream& out) {
    const std::vector<size_t> sequence = SequenceOf(model);
    // The highest value has to be known before anything is drawn, because both the ticks and the
    // curve are scaled by it.
    double top = 0;
    for (size_t i : sequence) {
        if (const auto v = value(model.levels[i]))
            top = std::max(top, *v);
    }
    // With no values, or only zeros, the axis runs to 1, so that y doesn't divide by zero.
    top = top <= 0 ? 1 : top;
    // Above 1 the axis ends on a whole number, so a highest value of 6.3 gives 7, while shares
    // keep their own maximum, such as 0.42. The small margin keeps a 1 with a rounding error from
    // stretching the axis to 2.
    if (top > 1.0001)
        top = std::ceil(top);
    const double plotWidth = kWidth - kLeft - 10;
    const double plotHeight = kHeight - kTop - kBottom;
    // The first level sits on the left edge and the last on the right, so 101 levels stand 10.34
    // apart. A single level has no step, which avoids a division by zero, and is drawn at the left
    // edge.
    const double step = sequence.size() > 1 ? plotWidth / static_cast<double>(sequence.size() - 1) : 0;
    auto x = [&](size_t k) { return kLeft + step * static_cast<double>(k); };
    // SVG counts y downwards, hence the 1 - v / top: the highest value lands at 14 and zero at
    // 166.
    auto y = [&](double v) { return kTop + plotHeight * (1 - v / top); };

    out << "<h3>" << Escape(title) << "</h3><p class=\"note\">" << Escape(note) << "</p>\n";
    out << "<svg class=\"plot\" data-measure=\"" << Escape(title) << "\" viewBox=\"0 0 " << kWidth << ' '
        << kHeight << "\" width=\"" << kWidth << "\" height=\"" << kHeight
        << "\" xmlns=\"http://www.w3.org/2000/svg\">\n";
    out << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotWidth << "\" height=\""
        << plotHeight << "\" class=\"frame\"/>\n";
    // Five labels at the quarters of the axis. Up to a top of 4 they need decimals, as the
    // quarters of 3 start with 0.75; above it they are rounded to whole numbers.
    for (int tick = 0; tick <= 4; ++tick) {
        const double v = top * tick / 4;
        // Text is placed by its baseline, so the added 4 brings its middle to the height of the
        // tick.
        out << "<text x=\"" << kLeft - 6 << "\" y=\"" << Number(y(v) + 4, 1)
            << "\" class=\"axis\" text-anchor=\"end\">" << Number(v, top > 4 ? 0 : 2) << "</text>\n";
    }
    std::string group;
    for (size_t k = 0; k < sequence.size(); ++k) {
        const LevelEntry& level = model.levels[sequence[k]];
        // Only ordinary levels are compared, so a special level set in the middle of a group
        // doesn't make the group start a second time.
        if (level.ordinary && level.group != group) {
            group = level.group;
            out << "<line x1=\"" << Number(x(k), 1) << "\" x2=\"" << Number(x(k), 1) << "\" y1=\"" << kTop
                << "\" y2=\"" << kTop + plotHeight << "\" class=\"group\"/>\n";
        }
    }
    out << "<polyline class=\"curve\" points=\"";
    for (size_t k = 0; k < sequence.size(); ++k) {
        // A level without a value adds no point, and the line runs straight from the level before
        // it to the one after.
        if (const auto v = value(model.levels[sequence[k]]))
            out << Number(x(k), 1) << ',' << Number(y(*v), 1) << ' ';
    }
    out << "\"/>\n";
    // A second walk over the levels, because SVG paints in document order and the markers have to
    // lie on top of the finished curve.
    for (size_t k = 0; k < sequence.size(); ++k) {
        const LevelEntry& level = model.levels[sequence[k]];
        const auto v = value(level);
        if (!v)
            continue;
        // The first case that fits wins, so a boss level with a tutorial is marked as a tutorial.
        // The words are class names in kStyle, which gives the circles their colours.
        const char* mark = level.tutorial    ? "tutorial"
                           : IsBoss(level)   ? "boss"
                           : !level.ordinary ? "special"
                           : level.breather  ? "breather"
                                             : nullptr;
        if (!mark)
            continue;
        out << "<circle class=\"" << mark << "\" cx=\"" << Number(x(k), 1) << "\" cy=\"" << Number(y(*v), 1)
            << "\" r=\"3\"><title>" << Escape(level.name) << ": " << Number(*v) << "</title></circle>\n";
    }
    out << "<text x=\"" << kLeft << "\" y=\"" << kHeight - 6 << "\" class=\"axis\">level 1</text>";
    out << "<text x=\"" << kWidth - 10 << "\" y=\"" << kHeight - 6
        << "\" class=\"axis\" text-anchor=\"end\">level " << sequence.size() << "</text>\n</svg>\n";
}

// The bars and the legend both walk this list, so they agree in order and colour. A new obstacle
// kind needs an entry here to be drawn. Pieces of a kind that isn't listed still count in the
// group's total, and the bar then ends short of its full width.
const std::vector<std::pair<std::string, std::string>>& KindColours() {
    static const std::vector<std::pair<std::string, std::string>> colours = {
        {"Wall", "#7a8793"},       {"Magnet", "#d9534f"},     {"MovingWall", "#f0ad4e"},
        {"Lock", "#5b8def"},       {"Key", "#9fc3ff"},        {"MathGate", "#8e6bd1"},
        {"BossPaint", "#2fa36b"},  {"BossSticky", "#c4568b"}, {"BossMergeTarget", "#e0c030"},
        {"BossSleepy", "#a0522d"},
    };
    return colours;
}

// Per group, a bar split by each obstacle kind's share of the group's obstacle pieces.
void ObstacleShares(const Model& model, std::ostream& out) {
    constexpr double kBar = 720;
    constexpr double kRow = 18;
    constexpr double kLabel = 220;
    // One row for each group, and 30 below them for the legend.
    const double height = kRow * static_cast<double>(model.groups.size()) + 30;
    out << "<svg class=\"shares\" viewBox=\"0 0 " << kLabel + kBar + 20 << ' ' << height << "\" width=\""
        << kLabel + kBar + 20 << "\" height=\"" << height << "\" xmlns=\"http://www.w3.org/2000/svg\">\n";
    for (size_t g = 0; g < model.groups.size(); ++g) {
        std::map<std::string, int> pieces;
        int total = 0;
        for (const LevelEntry& level : model.levels) {
            // Groups are matched by name, so levels of one group need not stand next to each other
            // in the model.
            if (level.group != model.groups[g])
                continue;
            for (const auto& [kind, count] : level.obstacles) {
                pieces[kind] += count;
                total += count;
            }
        }
        const double top = kRow * static_cast<double>(g);
        out << "<text x=\"" << kLabel - 6 << "\" y=\"" << top + 13 << "\" class=\"axis\" text-anchor=\"end\">"
            << Escape(model.groups[g]) << "</text>\n";
        double left = kLabel;
        for (const auto& [kind, colour] : KindColours()) {
            const auto found = pieces.find(kind);
            if (found == pieces.end() || total == 0)
                continue;
            // Six Walls and two Locks give 0.75 and 0.25: the first part is 540 wide and starts at
            // 220, the second starts at 760 and is 180 wide.
            const double share = static_cast<double>(found->second) / total;
            out << "<rect x=\"" << Number(left, 1) << "\" y=\"" << top + 2 << "\" width=\""
                << Number(kBar * share, 1) << "\" height=\"" << kRow - 4 << "\" fill=\"" << colour
                << "\"><title>" << Escape(model.groups[g]) << ": " << kind << ' ' << Number(100 * share, 1)
                << "%</title></rect>\n";
            // Adds the unrounded width, so the rounding of the printed figures doesn't pile up
            // along the bar.
            left += kBar * share;
        }
    }
    double left = kLabel;
    const double legend = kRow * static_cast<double>(model.groups.size()) + 16;
    for (const auto& [kind, colour] : KindColours()) {
        out << "<rect x=\"" << left << "\" y=\"" << legend - 9 << "\" width=\"10\" height=\"10\" fill=\""
            << colour << "\"/><text x=\"" << left + 13 << "\" y=\"" << legend << "\" class=\"axis\">" << kind
            << "</text>\n";
        // SVG doesn't lay out text by itself, so the next entry is placed by an estimate of 7 for
        // each letter: "Wall" takes 16 + 28 = 44.
        left += 16 + 7.0 * static_cast<double>(kind.size());
    }
    out << "</svg>\n";
}

// A share with two decimals, 3 of 4 giving "0.75". A level nobody started gets a dash, which tells
// it apart from one that was started and never finished.
std::string Rate(int64_t part, int64_t whole) {
    return whole > 0 ? Number(static_cast<double>(part) / static_cast<double>(whole)) : "-";
}

void OutlierTable(const Model& model, std::ostream& out) {
    out << "<table class=\"outliers\"><thead><tr><th>level</th><th>group</th><th>measure</th><th>value</th>"
           "<th>neighbours</th><th>plays</th></tr></thead><tbody>\n";
    for (const Outlier& outlier : model.outliers) {
        // The index was stored by FindOutliers, so it fits only while model.levels keeps its order
        // and length.
        const LevelEntry& level = model.levels[outlier.index];
        const int decimals = outlier.measure == "minSwipes" ? 0 : 2;
        out << "<tr class=\"" << (outlier.harder ? "harder" : "easier") << "\"><td>" << Escape(level.name)
            << "</td><td>" << Escape(level.group) << "</td><td>" << outlier.measure << "</td><td>"
            << Number(outlier.value, decimals) << "</td><td>" << Number(outlier.neighbours, decimals)
            << "</td><td>" << (outlier.harder ? "harder" : "easier") << "</td></tr>\n";
    }
    // Keeps the table from standing empty. The colspan has to match the number of columns in the
    // head.
    if (model.outliers.empty())
        out << "<tr><td colspan=\"6\">none: every level plays close to its neighbours</td></tr>\n";
    out << "</tbody></table>\n";
}

void LevelTable(const Model& model, std::ostream& out) {
    out << "<details><summary>Every level (" << model.levels.size() << ")</summary>\n"
        << "<table "
           "class=\"levels\"><thead><tr><th>#</th><th>level</th><th>group</th><th>kind</th><th>stages</th>"
           "<th>minSwipes</th><th>deadShare</th><th>randomWin</th><th>optimalFirstMoves</th><th>reachable</"
           "th>";
    // These seven headings belong to the seven cells written for each row under the same condition
    // further down. A column has to be added in both places.
    if (model.hasAnalytics)
        out << "<th>starts</th><th>completion</th><th>restarts</th><th>skips</th><th>undo</th><th>hints</th>"
               "<th>sessions ended</th>";
    out << "</tr></thead><tbody>\n";
    for (size_t i = 0; i < model.levels.size(); ++i) {
        const LevelEntry& level = model.levels[i];
        // Counts through all the levels, packs included. As LoadContent puts the packs last, the
        // number of a level in the sequence is also its place in the plots.
        out << "<tr><td>" << i + 1 << "</td><td>" << Escape(level.name)
            << (level.breather ? " (breather)" : "") << (level.tutorial ? " (tutorial)" : "") << "</td><td>"
            << Escape(level.group) << "</td><td>" << Escape(level.kind) << "</td><td>" << level.stages
            << "</td><td>" << (level.unsolved ? "unsolved" : std::to_string(level.minSwipes)) << "</td>";
        // An unmeasured level still holds defaults, and its randomWin of 1 would read as a level
        // that every random player wins, so dashes are written instead.
        if (level.measured)
            out << "<td>" << Number(level.deadShare) << "</td><td>" << Number(level.randomWin) << "</td><td>"
                << level.optimalFirstMoves << "</td><td>" << level.reachable << "</td>";
        else
            out << "<td>-</td><td>-</td><td>-</td><td>-</td>";
        if (model.hasAnalytics) {
            const PlayerCounts& p = level.players;
            out << "<td>" << p.starts << "</td><td>" << Rate(p.completions, p.starts) << "</td><td>"
                << p.restarts << "</td><td>" << p.skips << "</td><td>" << p.undos << "</td><td>" << p.hints
                << "</td><td>" << p.sessionEnds << "</td>";
        }
        out << "</tr>\n";
    }
    out << "</tbody></table></details>\n";
}

// The marker colours are repeated as inline styles in the legend that WritePage writes, so the two
// have to be changed together. The nth-child rule aligns the second and third columns to the left,
// which in the table of levels are the name and the group.
constexpr const char* kStyle = R"(body{font:14px/1.4 sans-serif;margin:24px;color:#222;background:#fafafa}
h1{font-size:22px}h2{font-size:18px;margin-top:28px}h3{font-size:15px;margin:14px 0 0}
.note{color:#666;margin:2px 0 4px}.frame{fill:#fff;stroke:#ccc}.axis{font-size:11px;fill:#555}
.group{stroke:#ddd}.curve{fill:none;stroke:#335;stroke-width:1}
.breather{fill:#2a9d4a}.special{fill:#f08a24}.boss{fill:#d62828}.tutorial{fill:#2c6bd6}
table{border-collapse:collapse;margin-top:8px}td,th{border:1px solid #ddd;padding:2px 8px;text-align:right}
td:nth-child(2),td:nth-child(3){text-align:left}.harder td{background:#fde8e8}.easier td{background:#e8f4fd}
.legend span{display:inline-block;width:10px;height:10px;margin:0 4px 0 14px}
)";

}  // namespace

void WritePage(const Model& model, std::ostream& out) {
    int ordinary = 0, special = 0, bosses = 0, packs = 0, breathers = 0;
    for (const LevelEntry& level : model.levels) {
        // A bool adds 0 or 1. The counts can overlap: a boss listed in an ordinary group is
        // counted as ordinary and as a boss, while special leaves bosses and pack levels out.
        ordinary += level.ordinary;
        packs += level.pack;
        special += !level.ordinary && !level.pack && !IsBoss(level);
        bosses += IsBoss(level) && !level.pack;
        breathers += level.breather;
    }
    out << "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Mergeway content report: "
        << Escape(model.folder.filename().string()) << "</title>\n<style>" << kStyle
        << "</style></head><body>\n";
    out << "<h1>Content report: " << Escape(model.folder.string()) << "</h1>\n<p>" << ordinary
        << " ordinary levels (" << breathers << " breathers), " << special << " special levels, " << bosses
        << " bosses, " << packs << " bonus-pack levels, in " << model.groups.size() << " groups; "
        << model.outliers.size() << " outliers.";
    if (model.hasAnalytics)
        out << " Players: " << model.analyticsRows << " analytics rows from " << model.analyticsFiles
            << " files"
            << (model.refusedRows ? ", " + std::to_string(model.refusedRows) + " rows refused"
                                  : std::string())
            << '.';
    out << "</p>\n<p class=\"legend\">Markers: <span class=\"breather\" "
           "style=\"background:#2a9d4a\"></span>breather"
           "<span style=\"background:#f08a24\"></span>special level<span "
           "style=\"background:#d62828\"></span>boss"
           "<span style=\"background:#2c6bd6\"></span>tutorial; faint rules start the ordinary groups; "
           "special "
           "levels are set in at the configured mean spacing.</p>\n";

    out << "<h2>Difficulty curve</h2>\n";
    // Makes the value function for a measure from a pointer to its member. The inner lambda copies
    // the pointer, because it's still called after this one has returned. Levels without measures
    // give no value, so their defaults don't appear on the curve.
    auto measured = [](double LevelEntry::*member) -> Value {
        return [member](const LevelEntry& e) { return e.measured ? std::optional(e.*member) : std::nullopt; };
    };
    // Asks for unsolved and not for measured, because a level can be solved without being measured
    // and its swipes are then still worth showing.
    Plot(
        model, "minSwipes", "the fewest swipes of the level's hardest stage",
        [](const LevelEntry& e) { return e.unsolved ? std::nullopt : std::optional(double(e.minSwipes)); },
        out);
    Plot(model, "deadShare",
         "share of reachable boards from which no win can be reached (higher: lost more easily)",
         measured(&LevelEntry::deadShare), out);
    Plot(model, "randomWin", "share of random players that win (lower: harder)",
         measured(&LevelEntry::randomWin), out);
    Plot(
        model, "optimalFirstMoves", "first swipes that start a shortest win (1: one right idea)",
        [](const LevelEntry& e) {
            return e.measured ? std::optional(double(e.optimalFirstMoves)) : std::nullopt;
        },
        out);
    // The counts can lie powers of ten apart, so the plot shows the logarithm: 1000 boards stand
    // at 3. The floor of 1 keeps log10 away from zero.
    Plot(
        model, "reachable (log10)", "distinct boards reachable from the start, over all stages",
        [](const LevelEntry& e) {
            return e.measured ? std::optional(std::log10(double(std::max<int64_t>(1, e.reachable))))
                              : std::nullopt;
        },
        out);
    if (model.hasAnalytics) {
        out << "<h2>What players did</h2>\n";
        // Divides by the level's starts, so levels that many and few players reached can be
        // compared: 15 completions in 20 starts give 0.75. A level without a start has no value,
        // which also avoids the division by zero.
        auto per = [](int64_t PlayerCounts::*member) -> Value {
            return [member](const LevelEntry& e) {
                return e.players.starts > 0
                           ? std::optional(double(e.players.*member) / double(e.players.starts))
                           : std::nullopt;
            };
        };
        Plot(model, "completion rate", "completions per start", per(&PlayerCounts::completions), out);
        Plot(model, "restarts per start", "", per(&PlayerCounts::restarts), out);
        Plot(model, "skips per start", "stages skipped with a video watched", per(&PlayerCounts::skips), out);
        Plot(model, "undo per start", "", per(&PlayerCounts::undos), out);
        Plot(model, "hints per start", "", per(&PlayerCounts::hints), out);
        // Plain counts and not a rate, so every level has a value here, 0 included, and busy
        // levels stand higher for that reason too.
        Plot(
            model, "sessions ended", "sessions whose last row was on the level",
            [](const LevelEntry& e) { return std::optional(double(e.players.sessionEnds)); }, out);
    }
    out << "<h2>Obstacle kinds by group</h2>\n<p class=\"note\">each kind's share of the group's obstacle "
           "pieces</p>\n";
    ObstacleShares(model, out);
    // The limits in this note are typed out and have to follow the constants in FindOutliers.
    out << "<h2>Outliers</h2>\n<p class=\"note\">ordinary levels far from the median of up to three "
           "neighbours on "
           "each side in their group: 0.3 in randomWin or deadShare, or 4 swipes; breathers are meant to be "
           "easier and are not listed as easier</p>\n";
    OutlierTable(model, out);
    out << "<h2>Levels</h2>\n";
    // Lists the packs' levels as well, which the curves leave out.
    LevelTable(model, out);
    out << "</body></html>\n";
}

}  // namespace Tool::Report
