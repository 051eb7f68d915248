#pragma once

#include "runtime/VersionInfo.h"

#include <QString>

// The web hosts the program's links point to. They sit under the reserved ".example"
// domain, so that no link can lead to an unrelated real site.
namespace LinkHosts {

inline constexpr char PartnerSite[] = "www.syndora.example";
inline constexpr char PartnerRedirectSite[] = "go.syndora.example";
inline constexpr char AuctionSite[] = "www.auctavo.example";
inline constexpr char MakerSite[] = ORV_MAKER_HOST;

// The full address of a link: scheme, host, then the path and query as given.
inline QString Link(const char* host, const char* pathAndQuery) {
    return QStringLiteral("http://") + QLatin1String(host) + QLatin1String(pathAndQuery);
}

// Every link label opens this, whatever address it shows.
inline QString PartnerEntryLink() {
    return Link(PartnerSite, "/g.asp?m=Kavrenhold");
}

} // namespace LinkHosts
