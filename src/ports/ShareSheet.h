#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "layout/Geometry.h"

namespace partsong {

// The kinds of hand-over a share sheet can offer for a text item: the phone
// platform's activity types, then what a Linux desktop does with text.
enum class ActivityType : std::uint8_t {
    print,
    addToReadingList,
    assignToContact,
    postToWeibo,
    postToFlickr,
    postToVimeo,
    postToTencentWeibo,
    postToFacebook,
    mail,
    markupAsPDF,
    openInIBooks,
    copyToPasteboard,
    saveToFile,         // a plain-text file where the user chooses
    openInTextEditor,   // the desktop's default application for text files
    dragToApplication,  // the text dragged onto another application's window
};

struct ActivityInfo {
    ActivityType type;
    std::string_view name;   // stable, for object names and tests
    std::string_view title;  // what the sheet's button says
    // False for kinds this desktop app does not carry out: those it has no
    // counterpart of, and those the sentence's sheet, its only sheet, always
    // excludes. They stay in the registry so that excluding them keeps its meaning.
    bool availableOnDesktop;
};

// Every activity a share sheet knows for a text item, in the order the sheet
// lists them: the desktop's own hand-overs first.
inline constexpr std::array<ActivityInfo, 15> kActivityRegistry{{
    {ActivityType::copyToPasteboard, "copyToPasteboard", "Copy", true},
    {ActivityType::saveToFile, "saveToFile", "Save as Text File…", true},
    {ActivityType::openInTextEditor, "openInTextEditor", "Open in Text Editor", true},
    {ActivityType::dragToApplication, "dragToApplication", "Drag into Another App", true},
    // Always excluded by the sentence's sheet.
    {ActivityType::mail, "mail", "Mail", false},
    {ActivityType::print, "print", "Print…", false},
    {ActivityType::postToWeibo, "postToWeibo", "Post to Weibo", false},
    // Facebook's web share link takes a page address, not text; Flickr and
    // Vimeo take photos and videos; Tencent Weibo is closed.
    {ActivityType::postToFacebook, "postToFacebook", "Post to Facebook", false},
    {ActivityType::postToTencentWeibo, "postToTencentWeibo", "Post to Tencent Weibo", false},
    {ActivityType::postToFlickr, "postToFlickr", "Post to Flickr", false},
    {ActivityType::postToVimeo, "postToVimeo", "Post to Vimeo", false},
    {ActivityType::addToReadingList, "addToReadingList", "Add to Reading List", false},
    {ActivityType::assignToContact, "assignToContact", "Assign to Contact", false},
    {ActivityType::markupAsPDF, "markupAsPDF", "Markup as PDF", false},
    {ActivityType::openInIBooks, "openInIBooks", "Open in Books", false},
}};

// Every type has exactly one entry; the registry's test holds it to that.
inline const ActivityInfo& activityInfo(ActivityType type) {
    return *std::find_if(kActivityRegistry.begin(), kActivityRegistry.end(),
                         [type](const ActivityInfo& info) { return info.type == type; });
}

// One text item for a share sheet, with the activities it must not be offered to.
struct ShareItem {
    std::string text;
    std::vector<ActivityType> excludedActivityTypes;
};

// The platform's share sheet: shows the activities offered for one text item
// and hands the text to the one the user picks. Presenting returns at once;
// the sheet goes away by itself, and nothing about the outcome comes back.
class ShareSheet {
public:
    virtual ~ShareSheet() = default;
    // Presents a sheet for `item`, never offering its excluded activities,
    // next to `anchor`, a rectangle in the window's coordinates.
    virtual void present(const ShareItem& item, const Rect& anchor) = 0;
};

}  // namespace partsong
