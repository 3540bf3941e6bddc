#pragma once

#include "app/RelayPictures.h"
#include "ui/kit/Stack.h"
#include "ui/kit/Value.h"

namespace lumvane {

// A picture that a relayed message names, decoded as a file card's thumbnail is. A click opens its file.
class RelayPicture : public View {
public:
    using Found = RelayPictures::Found;

    // The largest that a picture is drawn, in points.
    static constexpr QSize frame{200, 200};

    // A file saved over shows as it is now.
    explicit RelayPicture(const Live<Found>& found);
};

} // namespace lumvane
