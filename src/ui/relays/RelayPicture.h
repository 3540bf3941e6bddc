#pragma once

#include "app/relays/RelayPictures.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Value.h"

namespace lumvane {

class NearPicture;

// A picture that a relayed message names, held only while it is near sight. A click opens its file.
class RelayPicture : public Clickable {
public:
    using Found = RelayPictures::Found;

    // The largest that a picture is drawn, in points.
    static constexpr QSize frame{200, 200};

    // A file found again, as it was saved over, shows as it is now.
    explicit RelayPicture(const Live<Found>& found);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    NearPicture* m_picture = nullptr;
    bool m_refused = false;
};

} // namespace lumvane
