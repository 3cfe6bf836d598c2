// Steps of the day (and the helpers they call) that belong to topics still
// to come. Each does nothing yet; the line beside it names the topic that
// fills it. When a topic lands, its bodies move to its own unit and leave
// this list, so that none is forgotten.
#include "engine/game_xml.h"

// Offers, coalitions and deals.
// Fundraising.
// News, spin, scandals, spies and interviews.
// Day news: out of money, negative campaigns, economy, poll leads.
// Scenario events at play.
// Campaign activities and movement.
// Headquarters, foot soldiers, crusaders and research.
// Ads at play.
// Endorsements and endorsers.
// Debates and their announcements.
// Conventions and the contest calendar.
