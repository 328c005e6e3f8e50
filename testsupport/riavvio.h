#pragma once
// The test server restarted, as this process sees it: every session of the
// process, the booking locks' one included, is ended on the server, which
// takes new ones at once.
#include <vector>

#include "platform/db/pg_blocchi.h"
#include "platform/db/pg_sessione.h"
#include "testsupport/test_data_folder.h"

inline void RiavviaServerDiProva() {
    std::vector<int> sessioni = db::pg::PidSessioniDati();
    sessioni.push_back(db::pg::PidConnessioneBlocchi());
    for (int pid : sessioni)
        if (pid != 0) EndServerSession(TestServerBackend(), pid);
}
