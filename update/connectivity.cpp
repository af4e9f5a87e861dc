#include "update/connectivity.h"

#include <QNetworkInformation>

namespace vm::update {

bool SystemReportsConnection() {
  static const bool loaded =
      QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
  QNetworkInformation* information = loaded ? QNetworkInformation::instance() : nullptr;
  return !information ||
         information->reachability() != QNetworkInformation::Reachability::Disconnected;
}

}  // namespace vm::update
