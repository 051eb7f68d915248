# The Debian package: CPack packs whatever the install rules of every folder install, so a
# new program with its own install() rules comes along without changes here.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvanta)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Lottery Orvanta developers")
set(CPACK_PACKAGE_CONTACT "The Lottery Orvanta developers <developers@${ORV_MAKER_DOMAIN}>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "lottery number picker with odds tables")
# CPack puts the summary above this as the synopsis line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Lottery Orvanta picks distinct random numbers for a lottery from a main pool
and an optional second pool, and remembers the pool sizes between runs.
.
It also carries a catalogue of thirty-one lotteries with their rules and
prize tiers, a window with the odds of every tier, and a league table that
ranks the lotteries by the odds of winning any prize.")
# Not "games": Debian keeps that section for programs in /usr/games, and this one is a tool
# for players rather than a game.
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://${ORV_MAKER_HOST}/")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The library scan finds only what the programs link. The pictures and icons are vector
# drawings, read through the toolkit's plugin for them; the tickets and results store loads
# SQLite when it first opens a database. A results update speaks HTTPS through Qt's TLS plugin,
# which loads OpenSSL, and checks the server against the system's certificates. Qt D-Bus,
# for the claim reminders, is linked and found by the scan; the session bus and its
# notification service are the desktop's, and without them nothing is told.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, libsqlite3-0 (>= 3.7.15), libssl3, ca-certificates")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
# A build user's umask must not leave group-writable folders in the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
