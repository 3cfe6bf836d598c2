/*
 * Generates a complete scenario folder of ten XML files from a TScenarioShape, and derives that
 * shape from a seed. ShapeOf turns a seed into a party count, coefficients and switches.
 * WriteScenario passes the shape to a TWriter. Its Write method first builds the cast of parties,
 * leaders and running mates, then renders each file as a string from that cast and one seeded
 * generator. Every random draw comes from that generator in a fixed order, so a seed gives the
 * same folder within one build. Adding, removing or reordering draws in any method changes every
 * file written after it.
 */
#include "scenario_generator.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "engine/scenario_ranges.h"

namespace {

// Seven stances, indexed 0 to 6 both by place() and by the position loop in issues().
const char* const kPlaces[] = {"FAR-LEFT", "LEFT", "CENTER-LEFT", "CENTER", "CENTER-RIGHT", "RIGHT", "FAR-RIGHT"};
const char* const kImportance[] = {"LOW", "MEDIUM", "HIGH", "VERY HIGH"};
const char* const kLevels[] = {"VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH"};
// Seventeen colours: party p takes colour p, and leader colours are taken from the indexes after
// the parties.
const char* const kColours[] = {"blue", "red", "green", "gold", "purple", "orange", "grey", "teal", "brown",
                                "pink", "navy", "olive", "cyan", "lime", "white", "black", "silver"};
const char* const kAttributes[] = {"leadership", "integrity", "experience", "issue_familiarity"};

// Holds the shape, the generator and the cast shared by every file method; each private file
// method returns one file's text.
class TWriter {
 public:
  // Seeded from a mix of the shape's seed rather than the seed itself, so its draws differ from
  // those ShapeOf made from the same seed; the unsigned 64-bit arithmetic wraps for large seeds.
  TWriter(const TScenarioShape& shape) : shape_(shape), random_(shape.seed * 7919 + 17) {}

  void Write(const std::string& folder) {
    std::filesystem::create_directories(folder);
    // makeCast must run before any file method, since they read parties_, and several index its
    // first party or first leader without checking.
    makeCast();
    // The files are rendered in this order because each one consumes draws from random_; swapping
    // two calls changes both files and every file after them for the same seed.
    file(folder, "scenario.xml", scenario());
    file(folder, "issues.xml", issues());
    file(folder, "political_units.xml", regions());
    file(folder, "percentages.xml", percentages());
    file(folder, "parties.xml", parties());
    file(folder, "relations.xml", relations());
    file(folder, "events.xml", events());
    file(folder, "ads.xml", ads());
    file(folder, "activities.xml", activities());
    file(folder, "endorsers.xml", endorsers());
  }

 private:
  // A leader's id and the mate written as that leader's selected vice leader.
  struct Candidate {
    std::string id;
    std::string mate;  // the running mate chosen without primaries
  };
  struct Party {
    std::string id;
    std::string colour;
    std::vector<Candidate> leaders;
    std::vector<std::string> mates;
  };

  // Inclusive at both ends, so between(1, 3) yields 1, 2 or 3; a fresh distribution per call keeps
  // no state beyond random_.
  int between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
  bool coin() { return between(0, 1) == 1; }
  const char* place() { return kPlaces[between(0, 6)]; }
  std::string region(int r) const { return "R" + std::to_string(r); }
  // Ids 0 to 3 are the attribute names; from 4 on they become i1, i2 and so on, so issue(21) is
  // i18 and the 22 issues are four attributes plus eighteen position issues.
  std::string issue(int i) const { return i < 4 ? kAttributes[i] : "i" + std::to_string(i - 3); }
  // Money in the readers' whole range at the edge, else a real campaign's,
  // which grows with the money coefficient.
  long long money(long long usual) {
    if (shape_.moneyAtTheEdge) return static_cast<long long>(kMaxScenarioMoney);
    // Example: a usual 500,000 with coefficient 1000 asks for 500,000,000 in long long, and the
    // min lowers it to kMaxScenarioMoney when that is smaller.
    return std::min<long long>(usual * shape_.moneyCoefficient, static_cast<long long>(kMaxScenarioMoney));
  }

  static void file(const std::string& folder, const std::string& name, const std::string& text) {
    // Truncates any earlier file of that name; the temporary stream is flushed and closed at the
    // end of the statement.
    std::ofstream(folder + "/" + name, std::ios::trunc) << text;
  }

  // Party p gets id Pp and one to three leaders; leader k is PpLk, paired with mate PpVk. Every
  // mate also goes into the party's mates list, which later becomes each leader's choice of vice
  // leaders.
  void makeCast() {
    for (int p = 0; p < shape_.parties; ++p) {
      Party party;
      party.id = "P" + std::to_string(p);
      party.colour = kColours[p];
      const int leaders = between(1, 3);
      for (int k = 0; k < leaders; ++k) {
        const std::string mate = party.id + "V" + std::to_string(k);
        party.leaders.push_back({party.id + "L" + std::to_string(k), mate});
        party.mates.push_back(mate);
      }
      // A spare running mate now and then.
      if (coin()) party.mates.push_back(party.id + "V9");
      parties_.push_back(party);
    }
  }

  std::string scenario() {
    std::ostringstream x;
    x << "<scenario>\n<name>Generated " << shape_.seed << "</name>\n";
    x << "<primaries_on>" << (shape_.primaries ? 1 : 0) << "</primaries_on>";
    // Each feature switch gets its own 0-or-1 draw, in the listed order.
    for (const char* s : {"economy_on", "spies_on", "fogofwar_on", "regionalism_on", "dynamism_on"})
      x << "<" << s << ">" << between(0, 1) << "</" << s << ">";
    x << "<computer_difficulty>" << between(0, 2) << "</computer_difficulty>\n";
    x << "<leader><position>President</position><institution>Union</institution><appointed_by>Voters</appointed_by>"
         "</leader><currency_symbol>$</currency_symbol><base_cp>"
      << between(3, 6) << "</base_cp>\n";
    // The ban is -1 half the time; otherwise it is a draw from -2 to 5, so zero and other negative
    // values also occur.
    x << "<advertising><max_per_player>" << between(2, 6) << "</max_per_player><pac>" << between(0, 1)
      << "</pac><ban_days_before_election>" << (coin() ? -1 : between(-2, 5)) << "</ban_days_before_election>"
      << "</advertising>\n";
    x << "<money_coefficient>" << shape_.moneyCoefficient << "</money_coefficient><fundraising_coefficient>"
      << shape_.fundraisingCoefficient << "</fundraising_coefficient>\n";
    // The intra-party coefficient uses a comma as its decimal separator and the inter-party one
    // uses a point, so both forms reach the reader.
    x << "<intra_party_coefficient>1,5</intra_party_coefficient><inter_party_coefficient>1.0"
         "</inter_party_coefficient>\n";
    x << "<economy><initial>" << between(1, 5) << "</initial><targets>";
    // One to three economy targets; the count is drawn once and the loop counts down.
    for (int t = between(1, 3); t > 0; --t)
      x << "<target><economy_target>" << between(1, 5) << "</economy_target><chance>" << between(1, 100)
        << "</chance><speed>" << (coin() ? "slow" : "fast") << "</speed></target>";
    x << "</targets></economy>\n";
    x << "<primaries><start_date>01/05/2009</start_date></primaries>\n"
         "<general_election><start_date>03/02/2009</start_date><end_date>04/06/2009</end_date></general_election>\n"
         "<pollresults_day>FRI</pollresults_day>\n";
    // Debates and interviewers are written only in optional shapes; the primary debates have one
    // entry per party.
    if (shape_.optionals) {
      x << "<debates><primaries>";
      for (const Party& p : parties_)
        x << "<party id=\"" << p.id << "\"><debate><date>02/10/2009</date><language>ENGLISH</language>"
          << "<percent_to_qualify>5</percent_to_qualify></debate></party>";
      x << "</primaries><general_election>"
           "<debate><type>LEADER</type><date>03/20/2009</date><language>FRENCH</language>"
           "<percent_to_qualify>10</percent_to_qualify></debate>"
           "<debate><type>VICELEADER</type><date>03/25/2009</date><language>ENGLISH</language>"
           "<percent_to_qualify>10</percent_to_qualify></debate></general_election></debates>\n";
      x << "<interviewers><interviewer><name>Ann Vox</name><stance>CENTER</stance><visibility>HIGH</visibility>"
           "<contentiousness>MED</contentiousness></interviewer><interviewer><name>Bo Lark</name><stance>LEFT"
           "</stance><visibility>LOW</visibility><contentiousness>HIGH</contentiousness></interviewer>"
           "</interviewers>\n";
    }
    x << "</scenario>\n";
    return x.str();
  }

  std::string issues() {
    std::ostringstream x;
    x << "<issues>\n";
    // All 22 issues are listed; the first four are typed ATTRIBUTE and never get positions.
    for (int i = 0; i < 22; ++i) {
      x << "<issue id=\"" << issue(i) << "\"><name>Issue " << i << "</name><type>"
        << (i < 4 ? "ATTRIBUTE" : "positionissue") << "</type>";
      // In optional shapes every position issue gets positions; otherwise only the even-numbered
      // ones do, so some position issues are written with none.
      if (i >= 4 && (shape_.optionals || i % 2 == 0)) {
        x << "<positions>";
        // Positions step forward one to three places from 0, so p0 is always present and the index
        // never passes 6. For example, steps of 2, 3 and 1 give p0, p2, p5 and p6.
        for (int p = 0; p < 7; p += between(1, 3))
          x << "<position id=\"" << issue(i) << "p" << p << "\"><name>" << kPlaces[p] << "</name><description>View "
            << p << "</description><fundraising>" << between(-2, 3) << "</fundraising></position>";
        x << "</positions>";
      }
      x << "</issue>\n";
    }
    x << "</issues>\n";
    return x.str();
  }

  // Fields shared by the nation and each region. The abbreviation is the first three letters of
  // the name (Nat, Reg), the majority party is the first party, the governor's party is the last,
  // and the poll opening time is 600 to 900 in steps of 100.
  std::string unitFields(const std::string& name) {
    std::ostringstream x;
    x << "<name>" << name << "</name><layer>state</layer><abbreviation>" << name.substr(0, 3) << "</abbreviation>"
      << "<capital>" << name << " City</capital><flag>f.bmp</flag><motto>Onward</motto><logo>l.bmp</logo>"
      << "<party_with_existing_majority id=\"" << parties_[0].id << "\"/><party_with_governor id=\""
      << parties_.back().id << "\"/><cities><city>" << name << " City</city></cities><year_of_entry>"
      << between(1700, 2000) << "</year_of_entry><nickname>The " << name << "</nickname><blurb>A place.</blurb>"
      << "<poll_open_time>" << between(6, 9) * 100 << "</poll_open_time>";
    return x.str();
  }

  std::string regions() {
    std::ostringstream x;
    // The nation unit NAT wraps the regions; its issue centres give primary and general profiles
    // for all 22 issues, and its election events are empty.
    x << "<political_units>\n<political_unit id=\"NAT\">" << unitFields("Nation") << "<map/><issue_centers>";
    for (int i = 0; i < 22; ++i)
      x << "<issue id=\"" << issue(i) << "\"><initial_primaries_profile>" << kImportance[between(0, 3)]
        << "</initial_primaries_profile><initial_generalelection_profile>" << kImportance[between(0, 3)]
        << "</initial_generalelection_profile></issue>";
    x << "</issue_centers><election_events/>\n<political_units>\n";
    // The regions' sums stay within an int at 150 regions.
    const int largest = shape_.regions > 20 ? 14'000'000 : 40'000'000;
    for (int r = 0; r < shape_.regions; ++r) {
      // Worked bound: 150 regions at up to 14,000,000 each total 2,100,000,000, under the int
      // limit of 2,147,483,647. With 20 regions or fewer, the 40,000,000 cap totals at most
      // 800,000,000.
      const int population = between(50'000, largest);
      // Eligible voters are five to eight tenths of the population, dividing before multiplying:
      // 40,000,000 / 10 * 8 = 32,000,000.
      x << "<political_unit id=\"" << region(r) << "\">" << unitFields("Region" + std::to_string(r))
        << "<population>" << population << "</population><eligible_voters>" << population / 10 * between(5, 8)
        << "</eligible_voters><map>";
      if (shape_.optionals)
        x << "<fill_positions><point><x>" << 10 + r << "</x><y>" << 20 + r << "</y></point></fill_positions>"
          << "<abbreviation_position><x>" << 10 + r << "</x><y>" << 30 + r << "</y></abbreviation_position>";
      x << "</map><issue_centers>";
      for (int i = 0; i < 22; ++i) {
        x << "<issue id=\"" << issue(i) << "\">";
        // Attribute issues carry no centre; position issues get a random place.
        if (i >= 4) x << "<center>" << place() << "</center>";
        x << "</issue>";
      }
      x << "</issue_centers><election_events>";
      // The general election uses FPP or PR with 1 to 60 seats; a cut-off is written only in
      // optional shapes.
      x << "<election_event><type>GENERAL</type><seat><type>" << (coin() ? "FPP" : "PR") << "</type><number>"
        << between(1, 60) << "</number>";
      if (shape_.optionals) x << "<cut_off>" << between(0, 20) << "</cut_off>";
      x << "</seat><ballot>";
      // Every party on the ballot, wrapped in groups now and then.
      for (const Party& p : parties_)
        if (coin())
          x << "<party id=\"" << p.id << "\"/>";
        else
          x << "<list><group><party id=\"" << p.id << "\"/></group></list>";
      x << "</ballot></election_event>";
      // One primary or caucus per party in each region, dated in February on days 10 to 24 by
      // region number; region 17 gets 02/12/2009.
      for (const Party& p : parties_) {
        x << "<election_event><type>" << (coin() ? "PRIMARY" : "CAUCUS") << "</type><party id=\"" << p.id
          << "\"/><date>02/" << 10 + r % 15 << "/2009</date><open_closed>" << (coin() ? "OPEN" : "CLOSED")
          << "</open_closed><seat><type>PR</type><number>" << between(1, 40) << "</number>";
        if (shape_.optionals) x << "<cut_off>15</cut_off>";
        x << "</seat>";
        if (shape_.optionals) x << "<profile_bonus>" << between(0, 2) << "</profile_bonus>";
        x << "</election_event>";
      }
      x << "</election_events></political_unit>\n";
    }
    // Closes the regions' list, then the nation unit, then the outer list.
    x << "</political_units></political_unit>\n</political_units>\n";
    return x.str();
  }

  // Splits a hundred into committed (10 to 50), leaning (5 to 30) and the undecided remainder (20
  // to 85); committed 30 and leaning 20 leave 50. Alienated is -1 half the time, else 10 to 40.
  std::string shares(double start) {
    std::ostringstream x;
    const int committed = between(10, 50), leaning = between(5, 30);
    x << "<starting_percentage>" << start << "</starting_percentage><committed>" << committed << "</committed>"
      << "<undecided>" << 100 - committed - leaning << "</undecided><leaning>" << leaning << "</leaning><alienated>"
      << (coin() ? -1 : between(10, 40)) << "</alienated>";
    return x.str();
  }

  std::string percentages() {
    std::ostringstream x;
    x << "<percentages><universal_alienated>" << between(20, 40) << "</universal_alienated><political_units>\n";
    for (int r = 0; r < shape_.regions; ++r) {
      x << "<political_unit id=\"" << region(r) << "\"><parties>";
      for (const Party& p : parties_) {
        // Each party starts the general election on an equal share; three parties print 33.3333,
        // since the stream's default precision is six significant digits.
        const double share = 100.0 / static_cast<double>(parties_.size());
        x << "<party id=\"" << p.id << "\"><general_election>" << shares(share) << "</general_election><primaries>"
          << "<starting_percentage>" << share << "</starting_percentage><leaders>";
        // Each leader's primary start is a whole number from 5 to 60, converted to double for
        // shares.
        for (const Candidate& c : p.leaders) x << "<leader id=\"" << c.id << "\">" << shares(between(5, 60)) << "</leader>";
        x << "</leaders></primaries></party>";
      }
      x << "</parties></political_unit>\n";
    }
    x << "</political_units></percentages>\n";
    return x.str();
  }

  // Seven attributes, each rated 1 to 5; the first four share their names with the attribute
  // issues.
  std::string attributes() {
    std::ostringstream x;
    x << "<attributes>";
    for (const char* a :
         {"leadership", "integrity", "experience", "issue_familiarity", "charisma", "stamina", "debating"})
      x << "<" << a << ">" << between(1, 5) << "</" << a << ">";
    x << "</attributes>";
    return x.str();
  }

  std::string bonuses() {
    // Empty unless the shape is optional; otherwise one bonus of 1 to 3 in a random existing
    // region, so at least one region must exist.
    if (!shape_.optionals) return "";
    return "<percentage_bonuses><political_unit id=\"" + region(between(0, shape_.regions - 1)) + "\"><bonus>" +
           std::to_string(between(1, 3)) + "</bonus></political_unit></percentage_bonuses>";
  }

  std::string home() {
    // Written only in optional shapes; it picks among the existing regions, as bonuses() does.
    return shape_.optionals ? "<home_political_unit id=\"" + region(between(0, shape_.regions - 1)) + "\"/>" : "";
  }

  std::string parties() {
    std::ostringstream x;
    x << "<parties>\n";
    for (const Party& p : parties_) {
      // Funds and the block grant are 100,000 to 900,000 in steps of 1,000 before money() scales
      // them. Only the first party is incumbent, which is found by comparing addresses within
      // parties_.
      x << "<party id=\"" << p.id << "\"><leaders_selected>" << p.leaders.size() << "</leaders_selected><name>Party "
        << p.id << "</name><abbreviation>" << p.id << "</abbreviation><funds>" << money(between(100, 900) * 1000LL)
        << "</funds><established>" << between(1, 5) << "</established><fundraising_coefficient>"
        << between(5, 20) / 10.0 << "</fundraising_coefficient><generalelection_block_grant>"
        << money(between(100, 900) * 1000LL) << "</generalelection_block_grant><picture>" << p.id
        << ".bmp</picture><color>" << p.colour << "</color><incumbent>" << (&p == &parties_[0] ? 1 : 0)
        << "</incumbent><default_on>1</default_on>\n";
      x << "<regional_party_political_units><political_unit id=\"-1\"/></regional_party_political_units>";
      x << "<convention><start_date>02/23/2009</start_date><end_date>02/26/2009</end_date><nomination_date>"
           "02/26/2009</nomination_date><political_unit id=\""
        << region(0) << "\"/><location>Hall</location></convention>\n";
      // The party platform exists only in optional shapes and places each of the 18 position
      // issues.
      if (shape_.optionals) {
        x << "<platform>";
        for (int i = 4; i < 22; ++i) x << "<issue id=\"" << issue(i) << "\">" << place() << "</issue>";
        x << "</platform>";
      }
      x << "<leaders>\n";
      for (std::size_t k = 0; k < p.leaders.size(); ++k) {
        const Candidate& c = p.leaders[k];
        // The leader colour index is shape_.parties + 3 * party index + k. With four parties the
        // largest is 4 + 9 + 2 = 15, within the 17 colours, and it never reaches the party colours
        // 0 to parties-1. selected_veep is the leader's own mate.
        x << "<leader id=\"" << c.id << "\"><status>computer</status><default_on>1</default_on><title>Governor"
          << "</title><firstname>F" << c.id
          << "</firstname><lastname>L" << c.id << "</lastname><image_large>" << c.id << "_l.bmp</image_large>"
          << "<image_small>" << c.id << "_s.bmp</image_small><starting_funds>" << money(between(20, 90) * 1000LL)
          << "</starting_funds>" << home() << "<how_well_known>" << kLevels[between(0, 4)]
          << "</how_well_known><established_primaries>" << between(1, 5) << "</established_primaries>"
          << "<leader_color>" << kColours[shape_.parties + (&p - &parties_[0]) * 3 + k] << "</leader_color>"
          << "<political_influence_points>" << between(5, 15) << "</political_influence_points><selected_veep>"
          << c.mate << "</selected_veep><age>" << between(35, 75) << "</age><sex>" << (coin() ? "male" : "female")
          << "</sex><language_bonus>" << between(0, 2) << "</language_bonus>" << attributes() << "<crusaders>";
        // With optional elements each leader has one or two crusaders, otherwise possibly none;
        // the count is drawn once and counts down, so the names run C2, C1.
        for (int n = between(shape_.optionals ? 1 : 0, 2); n > 0; --n)
          x << "<crusader><first_name>C" << n << "</first_name><last_name>" << c.id << "</last_name>"
            << "<political_points_cost>" << between(1, 4) << "</political_points_cost><base_power>" << between(1, 5)
            << "</base_power><last_for_days>" << between(7, 28) << "</last_for_days></crusader>";
        x << "</crusaders><platform>";
        // Unlike the party platform, the leader's platform is written in every shape.
        for (int i = 4; i < 22; ++i) x << "<issue id=\"" << issue(i) << "\">" << place() << "</issue>";
        x << "</platform>" << bonuses()
          << "<goals><majority_government>0</majority_government><minority_government>0</minority_government>"
             "<official_opposition>0</official_opposition><percentage>-1</percentage><seats>-1</seats></goals>"
             "<viceleaders>";
        // Every leader may choose from all of the party's mates, the spare V9 included.
        for (const std::string& mate : p.mates) x << "<viceleader id=\"" << mate << "\"/>";
        x << "</viceleaders></leader>\n";
      }
      x << "</leaders><viceleaders>\n";
      // One vice-leader definition per mate, matching the ids listed under each leader.
      for (const std::string& mate : p.mates)
        x << "<viceleader id=\"" << mate << "\"><firstname>F" << mate << "</firstname><lastname>L" << mate
          << "</lastname><sex>female</sex>" << home() << "<how_well_known>" << kLevels[between(0, 4)]
          << "</how_well_known><political_points_cost>" << between(1, 3) << "</political_points_cost>"
          << attributes() << bonuses() << "</viceleader>\n";
      x << "</viceleaders><advertising><ad_credits><ad id=\"TV\"><credits>" << between(0, 3)
        << "</credits></ad></ad_credits></advertising></party>\n";
    }
    x << "</parties>\n";
    return x.str();
  }

  std::string relations() {
    std::ostringstream x;
    x << "<relations><coalition_offers>" << between(0, 1) << "</coalition_offers><endorsement_offers>"
      << between(0, 1) << "</endorsement_offers><non_aggression_offers>" << between(0, 1)
      << "</non_aggression_offers><viceleader_offers>" << between(0, 1) << "</viceleader_offers><leaders>";
    // The single relation needs two parties and runs from the first leader of P0 to the first
    // leader of P1; with one party the list stays empty.
    if (parties_.size() > 1)
      x << "<relation from=\"" << parties_[0].leaders[0].id << "\" to=\"" << parties_[1].leaders[0].id
        << "\">GOOD</relation>";
    x << "</leaders></relations>\n";
    return x.str();
  }

  std::string events() {
    // Non-optional shapes get an empty events element. Otherwise the scripted event uses the first
    // party's first leader both as its condition and in its two effects, and its financial effect
    // goes through money().
    if (!shape_.optionals) return "<events/>\n";
    std::ostringstream x;
    const std::string someone = parties_[0].leaders[0].id;
    x << "<events><random_events on=\"1\"><simple_issue_events><event id=\"i1\"><headlines><headline>Taxes!"
         "</headline></headlines></event></simple_issue_events></random_events><scripted_events>"
         "<scripted_event id=\"E1\"><times_can_occur>2</times_can_occur><will_occur>1</will_occur><chance_occurs>5"
         "</chance_occurs><start_date>01/20/2009</start_date><end_date>04/01/2009</end_date><conditions>"
         "<condition type=\"who\"><leader id=\""
      << someone
      << "\"/></condition></conditions><outcomes><outcome><chance>1</chance><profile_change>1</profile_change>"
         "<chance_issue_center_moves>50</chance_issue_center_moves><distance_issue_center_moves>1"
         "</distance_issue_center_moves><target_issue_center>RIGHT</target_issue_center><momentum_change>20"
         "</momentum_change><headline>Scandal</headline><issue_affected id=\"i2\"/><effects><leader id=\""
      << someone << "\"><financial>" << money(10'000) << "</financial></leader><leader id=\"" << someone
      << "\"><momentum>-1</momentum></leader></effects></outcome></outcomes></scripted_event>"
         "</scripted_events></events>\n";
    return x.str();
  }

  std::string ads() {
    std::ostringstream x;
    x << "<ads>";
    for (const char* id : {"TV", "RADIO"}) {
      x << "<ad id=\"" << id << "\"><name>" << id << "</name><description>Spot</description><universal_distribution>"
        << between(0, 1) << "</universal_distribution><cost_coefficient>" << between(5, 15) / 10.0
        << "</cost_coefficient><base_power>" << between(2, 6) << "</base_power><attack_backfire_chance>10"
        << "</attack_backfire_chance><attack_power_bonus>2</attack_power_bonus><turns_to_start>0</turns_to_start>"
        << "<turns_to_cancel>0</turns_to_cancel><max_turns_can_run>-1</max_turns_can_run><immediately_available>2"
        << "</immediately_available><ad_qualities>";
      const char* const names[] = {"LOW", "MED", "HIGH"};
      // Three qualities per ad, with budgets of 5,000, 10,000 and 15,000, making times of 2 to 4
      // turns and success chances of 10, 30 and 50.
      for (int q = 0; q < 3; ++q)
        x << "<quality><name>" << names[q] << "</name><budget>" << 5000 * (q + 1) << "</budget><turns_to_make>"
          << q + 2 << "</turns_to_make><chance_of_success>" << 10 + 20 * q << "</chance_of_success></quality>";
      x << "</ad_qualities></ad>";
    }
    x << "</ads>\n";
    return x.str();
  }

  // Leader costs are written with a trailing .0 and vice-leader costs as bare whole numbers, so
  // the cost element appears in both forms; only policy_speech has an issue focus.
  std::string activity(const char* id, const char* name, int cost, bool mate) {
    std::ostringstream x;
    x << "<activity id=\"" << id << "\"><name>" << name << "</name><picture>" << id << ".bmp</picture>"
      << "<energy_points>" << between(5, 10) << "</energy_points><command_points>1</command_points><cost>" << cost
      << (mate ? "" : ".0") << "</cost><base_power>" << between(1, 4) << "</base_power><chance_national_news>10"
      << "</chance_national_news><chance_backfire>" << between(0, 5) << "</chance_backfire><has_issue_focus>"
      << (std::string(id) == "policy_speech" ? 1 : 0) << "</has_issue_focus><requires_location>1"
      << "</requires_location></activity>";
    return x.str();
  }

  std::string activities() {
    std::ostringstream x;
    x << "<activities><leaders>" << activity("barn_storming", "Barnstorming", 1000, false)
      << activity("fundraiser", "Fundraiser", 0, false) << activity("issue_knowledge", "Practise Issue Knowledge", 0, false)
      << activity("policy_speech", "Policy Speech", 500, false) << activity("debate_prep", "Debate Prep", 0, false)
      << activity("develop_campaign", "Develop Campaign", 0, false) << activity("rest", "Rest", 0, false)
      << "</leaders><viceleaders>" << activity("barn_storming", "Barnstorming", 500, true)
      << activity("fundraiser", "Fundraiser", 0, true) << activity("debate_prep", "Debate Prep", 0, true)
      << activity("develop_campaign", "Develop Campaign", 0, true) << "</viceleaders></activities>\n";
    return x.str();
  }

  std::string endorsers() {
    // None listed: the game makes its four default endorsers.
    if (!shape_.optionals) return "<endorsers/>\n";
    std::ostringstream x;
    x << "<endorsers>";
    // Three endorsers cover the open cases: N0 has no start date (-1) and acts nation-wide through
    // unit -1, N1 alone gives a money bonus, and N2 has no end date.
    for (int e = 0; e < 3; ++e) {
      x << "<endorser id=\"N" << e << "\"><name>Endorser " << e << "</name><description>Group</description>"
        << "<start_date>" << (e == 0 ? "-1" : "02/01/2009") << "</start_date><end_date>"
        << (e == 2 ? "-1" : "03/30/2009") << "</end_date><pp_effect>5</pp_effect><monetary_bonus>"
        << (e == 1 ? money(20'000) : 0) << "</monetary_bonus><political_units_affected>";
      // The other endorsers reach the first three regions, or fewer when there are fewer; a
      // foot-soldier chance of 0 is written half the time and omitted otherwise.
      if (e == 0)
        x << "<political_unit id=\"-1\"><momentum>1</momentum><footsoldiers chance=\"50\">1</footsoldiers>"
             "</political_unit>";
      else
        for (int r = 0; r < std::min(shape_.regions, 3); ++r)
          x << "<political_unit id=\"" << region(r) << "\"><momentum>" << between(-2, 2) << "</momentum>"
            << "<footsoldiers" << (coin() ? " chance=\"0\"" : "") << ">" << between(0, 2) << "</footsoldiers>"
            << "</political_unit>";
      // N0 and N1 favour i1 and i2 (issue(4) and issue(5)), and N2 favours issue -1. Each endorser
      // leans to the first party and is decided for the last party's first leader.
      x << "</political_units_affected><issues><issue id=\"" << (e == 2 ? "-1" : issue(4 + e))
        << "\"><favored_position>" << place() << "</favored_position></issue></issues><party_stance><party id=\""
        << parties_[0].id << "\"><initial_stance>LEANING</initial_stance></party></party_stance><leader_stance>"
        << "<leader id=\"" << parties_.back().leaders[0].id << "\"><initial_stance>DECIDED</initial_stance></leader>"
        << "</leader_stance></endorser>";
    }
    x << "</endorsers>\n";
    return x.str();
  }

  // Set once by the constructor. Every random choice comes from random_, and parties_ is filled by
  // makeCast and only read afterwards.
  TScenarioShape shape_;
  std::mt19937_64 random_;
  std::vector<Party> parties_;
};

}  // namespace

// Uses its own generator seeded with the raw seed; the party count is drawn first, then the three
// random coefficients, since a braced list evaluates its elements left to right.
TScenarioShape ShapeOf(std::uint64_t seed, int regions) {
  std::mt19937_64 random(seed);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  TScenarioShape shape;
  shape.seed = seed;
  shape.regions = regions;
  shape.parties = pick(1, 4);
  // Both ends of the coefficients now and then, between them spread evenly
  // on a log scale.
  const int coefficients[] = {1, 1000, 50, pick(1, 1000), pick(1, 30), pick(100, 999)};
  // Example with seed 7: money takes index 1 (1000) and fundraising takes index (1 + 1) % 6 = 2
  // (50). Since 7 % 4 = 3, money is not at the edge; since 7 % 3 = 1, optionals are on; and an odd
  // seed turns primaries off.
  shape.moneyCoefficient = coefficients[seed % 6];
  shape.fundraisingCoefficient = coefficients[(seed / 6 + 1) % 6];
  shape.moneyAtTheEdge = seed % 4 == 1;
  shape.optionals = seed % 3 != 2;
  shape.primaries = seed % 2 == 0;
  return shape;
}

// Each call uses a fresh temporary writer, so nothing carries over between scenarios.
void WriteScenario(const std::string& folder, const TScenarioShape& shape) { TWriter(shape).Write(folder); }
