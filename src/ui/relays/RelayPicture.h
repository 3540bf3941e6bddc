#pragma once

#include "app/relays/RelayPictures.h"
#include "ui/kit/Clickable.h"
#include "ui/kit/Value.h"

namespace lumvane {

// A picture that a relayed message names. A click opens its file.
class RelayPicture : public Clickable {
public:
    using File = RelayPictures::File;

    // The largest that a picture is drawn, in points.
    static constexpr QSize frame{200, 200};

    // A file read again, as it was saved over, shows as it is now.
    explicit RelayPicture(const Live<File>& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
};

} // namespace lumvane
