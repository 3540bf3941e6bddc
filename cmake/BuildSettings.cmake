set(LUMVANE_RUNTIME_VERSION 0.1.23-1)

# The hosted service. With these empty everything local works and no request goes out.
set(LUMVANE_BACKEND_URL "" CACHE STRING "Address of the hosted backend")
set(LUMVANE_SITE_URL "" CACHE STRING "Address of the product's site")
set(LUMVANE_PUBLISHABLE_KEY "" CACHE STRING "The backend's publishable key")
set(LUMVANE_GOOGLE_CLIENT_ID "" CACHE STRING "OAuth client id for Google sign-in")
set(LUMVANE_UPDATE_KEY "" CACHE STRING "Ed25519 public key of the update feed, in Base64")

set(LUMVANE_NPM_REGISTRY "" CACHE STRING "Registry asked for tools' versions; when empty, the one npm is set to")
set(LUMVANE_CLAUDE_WEB_HOST claude.ai CACHE STRING "Host of the Claude web application, where agents publish pages")

# All that an agent's page may load from. The first library origin serves packages under /npm/, Mermaid among them.
set(library_origins
    https://cdn.jsdelivr.net
    https://cdnjs.cloudflare.com
    https://unpkg.com
    https://esm.sh
    https://cdn.tailwindcss.com
    https://code.jquery.com)
set(LUMVANE_LIBRARY_ORIGINS "${library_origins}" CACHE STRING "Origins of the web libraries for agents' pages")
list(JOIN LUMVANE_LIBRARY_ORIGINS " " LUMVANE_LIBRARY_ORIGIN_LIST)
set(LUMVANE_FONT_STYLE_ORIGIN https://fonts.googleapis.com CACHE STRING "Origin of web fonts' stylesheets")
set(LUMVANE_FONT_FILE_ORIGIN https://fonts.gstatic.com CACHE STRING "Origin of web fonts' files")

# Where each coding tool's install script is fetched from. It is piped into a shell: a tool without a host here
# can't be installed from the application.
set(install_hosts
    claude=claude.ai
    codex=chatgpt.com
    agy=antigravity.google
    opencode=opencode.ai
    vore=
    kiro-cli=cli.kiro.dev
    fx=
    grok=x.ai
    cursor-agent=cursor.com)
set(LUMVANE_INSTALL_HOSTS "${install_hosts}" CACHE STRING "Hosts of the install scripts, as a list of tool=host")
list(JOIN LUMVANE_INSTALL_HOSTS " " LUMVANE_INSTALL_HOST_LIST)
