#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "res/Accelerators.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"
#include "res/Toolbars.h"

using namespace res;

namespace {

// Appends the item's text number and then those of its children, depth first. The vector is added
// to and not cleared, so one list can gather several menus. Separators are skipped and add no
// number.
void CollectTextIds(const MenuItem& item, std::vector<int>& out) {
    if (!item.IsSeparator()) out.push_back(item.textId);
    for (const MenuItem& child : item.children) CollectTextIds(child, out);
}

// "Text 32897, -, Popup(Text 32802, ...)" in English, checks marked with "*".
QString Outline(const MenuItems& items) {
    // Each popup calls this again for its children, so nesting shows as parentheses. A checked
    // item with text "Toolbar" and command 32825 becomes "Toolbar 32825*"; a popup shows its text
    // without a command number.
    QStringList parts;
    for (const MenuItem& item : items) {
        if (item.IsSeparator())
            parts << QStringLiteral("-");
        else if (item.IsPopup())
            parts << LoadString(item.textId, Language::English) + u'(' + Outline(item.children) + u')';
        else
            parts << LoadString(item.textId, Language::English) + u' ' + QString::number(item.command) +
                         (item.flags & kChecked ? QStringLiteral("*") : QString());
    }
    return parts.join(QStringLiteral(", "));
}

// The tests that loop over all menus see only what is listed here, so a new menu must be added by
// hand.
std::vector<const Menu*> AllMenus() {
    return {&MainMenu(), &SortMenu(), &ActionMenu(), &ChooserMenu()};
}

// A command used in a table but absent from kCommandNames is missing from this set, and the tests
// below then report it.
std::set<int> KnownCommands() {
    std::set<int> known;
    for (const CommandName& c : kCommandNames) known.insert(c.command);
    return known;
}

}  // namespace

TEST(Tables, EveryStringNumberTheTablesUseExistsInBothLanguages) {
    std::vector<int> ids;
    for (const Menu* menu : AllMenus())
        for (const MenuItem& popup : menu->popups) CollectTextIds(popup, ids);
    // Each drop-down brings two numbers, its caption and its tooltip.
    for (const MenuBar* bar : {&MainMenuBar(), &ChooserMenuBar()})
        for (const MenuBarDropDown& d : bar->dropDowns) ids.insert(ids.end(), {d.textId, d.tooltipId});
    for (const Toolbar* bar : AllToolbars())
        for (const ToolbarButton& b : bar->buttons)
            if (b.style != ButtonStyle::Separator) ids.push_back(b.tooltipId);
    // The loops take only tooltip numbers from the toolbars, so the sort button's caption is added
    // separately.
    ids.push_back(kSortButton.captionId);
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(HasString(id, Language::English));
        EXPECT_TRUE(HasString(id, Language::French));
    }
}

TEST(Tables, MenusHoldTheirItemsInOrderWithTheirTexts) {
    struct Case {
        const Menu& menu;
        QString outline;
    } cases[] = {
        {MainMenu(),
         QStringLiteral(
             "File(Send Picture via E-mail... 32897, Beam Picture... 32806, -, Remove from album(Remove "
             "Selected 32802, "
             "Remove All 32803), Add To Album(Add Picture... 32804, Add Directory... 32805), -, Save Image "
             "As... 32895, "
             "Save Image 32892, Save All Edited 32910, -, Save Album As... 57604, New Album 57600), "
             "View(Toolbar 32825*, On-screen Info 32797*, -, Film Strip 32809*, Mini Strip 32810, Edit Mode "
             "32837, "
             "Thumbnails 32811, Organizer 32812, -, Slide Show 32838, -, Full Screen 32820, Zoom(50% 32780, "
             "75% 32781, 100% 32782, 125% 32783, 150% 32784, Fit to Screen 32785, Fit Height 32786)), "
             "Image(Histogram... 32896, -, Filters(Sharpen 32813, Blur 32814, Smooth 32815), Adjust "
             "Contrast... 32792, "
             "Adjust Brightness... 32791, -, Image Info... 32790, -, Resize... 32884, Flip(Vertically 32816, "
             "Horizontally 32793), Rotate(90° Clockwise 32787, 90° Counter Clockwise 32788, 180° 32789), -, "
             "Undo 57643, Redo 57644, Reload (Undo all) 32839), "
             "Tools(About Orvanel... 57664, -, Album Info... 32794, -, Options... 32796, -, Exit 32798)")},
        {SortMenu(),
         QStringLiteral(
             "Sort(By Name 32872, By Path 32873, By Size 32874, By Type 32875, By Selection 32876)")},
        {ActionMenu(),
         QStringLiteral(
             "Action(Send Picture via E-mail... 32897, Beam... 32806, -, Filters(Sharpen 32813, Blur 32814, "
             "Smooth 32815), Rotate(90° Clockwise 32787, 90° Counter Clockwise 32788, 180° 32789), "
             "Flip(Vertically 32816, Horizontally 32793), -, Brighten 32904, Darken 32905)")},
        {ChooserMenu(), QStringLiteral("Tools(About Orvanel... 57664, -, Options... 32796, -, Exit 32798)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.menu.resource);
        EXPECT_EQ(Outline(c.menu.popups), c.outline);
        EXPECT_EQ(FindMenu(c.menu.resource), &c.menu);
    }
}

TEST(Tables, CommandNumbersAreUniqueAndEveryTableUsesKnownOnes) {
    std::set<int> numbers;
    std::set<std::string> names;
    for (const CommandName& c : kCommandNames) {
        // The second part of insert's result is false when the value was already there, so a
        // repeated number or name fails here and is shown.
        EXPECT_TRUE(numbers.insert(c.command).second) << c.name;
        EXPECT_TRUE(names.insert(c.name).second) << c.name;
    }
    EXPECT_EQ(ID_VIEW_FILM_STRIP, 32809);
    EXPECT_EQ(ID_ZOOM_FIT_SCREEN, 32785);

    const std::set<int> known = KnownCommands();
    for (const Menu* menu : AllMenus()) {
        SCOPED_TRACE(menu->resource);
        // A new set for each menu: a command may stand in several menus, as 32897 does in the main
        // and the action menu, but only once in each.
        std::set<int> inMenu;
        for (const MenuItem& popup : menu->popups) {
            for (int command : CommandsOf(popup)) {
                EXPECT_TRUE(known.count(command)) << command;
                EXPECT_TRUE(inMenu.insert(command).second) << command << " twice in one menu";
            }
        }
    }
    for (const Toolbar* bar : AllToolbars()) {
        SCOPED_TRACE(bar->resource);
        std::set<int> onBar;
        // Image numbers must run from 0 without gaps over the real buttons, and separators take
        // none. On a bar that starts "32892 | 32839 | 32882c 32884" they are 0, 1, 2 and 3.
        // Inserting a button therefore shifts the numbers of those after it.
        int image = 0;
        for (const ToolbarButton& b : bar->buttons) {
            if (b.style == ButtonStyle::Separator) {
                EXPECT_EQ(b.command, 0);
                continue;
            }
            EXPECT_TRUE(known.count(b.command)) << b.command;
            EXPECT_TRUE(onBar.insert(b.command).second) << b.command << " twice on one bar";
            EXPECT_EQ(b.bitmapIndex, image++);
        }
    }
    // The drop-down buttons send numbers nobody handles; they must not shadow a real command.
    for (const MenuBar* bar : {&MainMenuBar(), &ChooserMenuBar()})
        for (const MenuBarDropDown& d : bar->dropDowns) EXPECT_FALSE(known.count(d.command)) << d.command;
}

TEST(Tables, ToolbarsHoldTheirButtonsInOrder) {
    struct Case {
        const Toolbar& bar;
        const char* buttons;  // "|" a separator, "+" a check button down, "c" one up
        int imageWidth, imageHeight;
    } cases[] = {
        {StripToolbar(), "32848 32849 32850 32851 | 32852 32853 | 32817 32818 |", 15, 15},
        {EditToolbar(), "32892 | 32839 | 32882c 32884 | 32852 32853 | 32792 | 32817 32818", 15, 15},
        {OrganizerToolbar(), "32805 32804 32802 32803 | 32856 32855 32795", 15, 15},
        {MenuBarToolbar(), "32808+ | 32841 32843", 14, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar.resource);
        // Rebuilds the notation used in the table above. Check button 32808, which starts down,
        // gives "32808+", and 32882, which starts up, gives "32882c". A separator at the end
        // counts too: the strip bar's text ends with one.
        QStringList parts;
        for (const ToolbarButton& b : c.bar.buttons) {
            if (b.style == ButtonStyle::Separator)
                parts << QStringLiteral("|");
            else
                parts << QString::number(b.command) +
                             (b.style == ButtonStyle::Check ? QString(b.down ? u'+' : u'c') : QString());
        }
        EXPECT_EQ(parts.join(u' '), QString::fromLatin1(c.buttons));
        EXPECT_EQ(c.bar.imageWidth, c.imageWidth);
        EXPECT_EQ(c.bar.imageHeight, c.imageHeight);
        EXPECT_EQ(FindToolbar(c.bar.resource), &c.bar);
    }
}

// The order is the four drop-downs, then the menu bar's own buttons, then the strip, edit and
// organizer bars: 4 + 3 + 8 + 9 + 7 = 31. Repeats are kept. 65036 to 65039 come twice because the
// strip and edit bars share the commands 32852, 32853, 32817 and 32818.
TEST(Tables, MainWindowHasThirtyOneTooltipsInTheDeviceOrder) {
    std::vector<int> tooltips;
    for (const MenuBarDropDown& d : MainMenuBar().dropDowns) tooltips.push_back(d.tooltipId);
    for (const Toolbar* bar : {&MenuBarToolbar(), &StripToolbar(), &EditToolbar(), &OrganizerToolbar()})
        for (const ToolbarButton& b : bar->buttons)
            if (b.style != ButtonStyle::Separator) tooltips.push_back(b.tooltipId);
    const std::vector<int> expected = {65000, 65001, 65004, 65005, 65009, 65010, 65011, 65032,
                                       65033, 65034, 65035, 65036, 65037, 65038, 65039, 65040,
                                       65041, 65042, 65043, 65036, 65037, 65044, 65038, 65039,
                                       65064, 65065, 65066, 65067, 65068, 65069, 65070};
    EXPECT_EQ(tooltips, expected);
}

TEST(Tables, CheckMarksAndRadioGroupAsLoaded) {
    std::vector<int> checked, radio, checkable;
    // The lambda calls itself for the children, so it needs a std::function variable that it can
    // capture by reference; with auto it could not name itself.
    std::function<void(const MenuItem&)> walk = [&](const MenuItem& item) {
        if (item.flags & kChecked) checked.push_back(item.command);
        if (item.flags & kRadio) radio.push_back(item.command);
        if (item.flags & kCheckable) checkable.push_back(item.command);
        EXPECT_FALSE(item.flags & kGrayed);  // no menu item is ever disabled
        for (const MenuItem& child : item.children) walk(child);
    };
    for (const Menu* menu : AllMenus())
        for (const MenuItem& popup : menu->popups) walk(popup);
    // The lists fill in the order of the walk, main menu first, so this fixes the order as well as
    // the members. It also shows that no other menu has a checked item.
    EXPECT_EQ(checked, (std::vector<int>{ID_VIEW_TOOLBAR, ID_VIEW_INFO, ID_VIEW_FILM_STRIP}));
    EXPECT_EQ(radio, (std::vector<int>{ID_ZOOM_50, ID_ZOOM_75, ID_ZOOM_100, ID_ZOOM_125, ID_ZOOM_150,
                                       ID_ZOOM_FIT_SCREEN, ID_ZOOM_FIT_HEIGHT}));
    // Everything whose mark the frame clears when it resets its view state must be checkable.
    for (int command : {ID_VIEW_FULL_SCREEN, ID_VIEW_INFO, ID_VIEW_TOOLBAR, ID_VIEW_FILM_STRIP,
                        ID_VIEW_MINI_STRIP, ID_VIEW_ORGANIZER, ID_VIEW_THUMBNAILS, ID_VIEW_EDIT})
        EXPECT_NE(std::find(checkable.begin(), checkable.end(), command), checkable.end()) << command;
}

TEST(Tables, CommandTextsAndTooltipsAreFoundWhereTheyDiffer) {
    SetLanguage(Language::English);
    // The menu text comes from menu 128 first: the Action popup calls the same command "Beam...".
    EXPECT_EQ(LoadString(CommandTextId(ID_BEAM)), QStringLiteral("Beam Picture..."));
    EXPECT_EQ(LoadString(CommandTextId(ID_ADJUST_CONTRAST)), QStringLiteral("Adjust Contrast..."));
    EXPECT_EQ(LoadString(CommandTooltipId(ID_ADJUST_CONTRAST)), QStringLiteral("Adjust Brightness/Contrast"));
    // This command, 32904, stands only in the action menu, so the lookup must go on past the main
    // menu when it finds nothing there.
    EXPECT_EQ(LoadString(CommandTextId(ID_BRIGHTEN)), QStringLiteral("Brighten"));
    EXPECT_EQ(CommandTextId(ID_ZOOM_IN), 0);
    // Zero means that no text was found. The histogram command, 32896, is in the Image menu but on
    // none of the toolbars listed above.
    EXPECT_EQ(CommandTooltipId(ID_HISTOGRAM), 0);
}

TEST(Tables, ActionMenuBecomesNestedPopupItems) {
    SetLanguage(Language::French);
    const auto items = ToPopupItems(ActionMenu().popups[0]);
    // The texts are fetched during the conversion, so the items keep their French texts after the
    // switch back. English returns before the first assertion, because a failed ASSERT leaves the
    // test at once and later tests would then run in French.
    SetLanguage(Language::English);
    // Separators count as items: two commands, a separator, three submenus, a separator and two
    // commands make nine. That puts the rotate submenu at index 4.
    ASSERT_EQ(items.size(), 9u);
    EXPECT_EQ(items[1].command, ID_BEAM);
    EXPECT_EQ(items[1].text, QStringLiteral("Infrarouge..."));
    EXPECT_TRUE(items[2].IsSeparator());
    ASSERT_TRUE(items[4].IsSubMenu());
    EXPECT_EQ(items[4].text, QStringLiteral("Rotation"));
    ASSERT_EQ(items[4].children.size(), 3u);
    EXPECT_EQ(items[4].children[1].command, ID_ROTATE_CCW);
    // The film strip's tap-and-hold menu is the popup at position 2 of menu 128.
    EXPECT_EQ(CommandsOf(MainMenu().popups[kImageMenu]).front(), ID_HISTOGRAM);
}

TEST(Tables, AcceleratorsAreUniqueKeysOfKnownOrFrameworkCommands) {
    std::set<QString> keys;
    for (const Accelerator& a : MainAccelerators()) EXPECT_TRUE(keys.insert(ToPortableText(a)).second);
    EXPECT_EQ(keys.size(), 11u);
    EXPECT_TRUE(keys.count(QStringLiteral("Ctrl+N")));
    EXPECT_TRUE(keys.count(QStringLiteral("Ctrl+Q")));
    const std::set<int> known = KnownCommands();
    for (const Accelerator& a : MainAccelerators()) {
        const bool unhandled = a.command == ID_EDIT_CUT || a.command == ID_EDIT_COPY || a.command == ID_EDIT_PASTE;
        EXPECT_TRUE(unhandled || known.count(a.command)) << a.command;
    }
}
