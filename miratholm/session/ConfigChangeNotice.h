// The login server's configuration-change notice (a system command of the login-server
// library): its text "<product>,<what changed>" goes to the handler the program sets, which
// reloads what depends on the product's configuration.
#pragma once

#include <functional>
#include <string>

void SetConfigChangeHandler(std::function<void(const std::string& text)> handler);
