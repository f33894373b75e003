<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>ChartViews</name>
    <message>
        <source>Число операций</source>
        <translation>Number of passes</translation>
    </message>
    <message>
        <source>Результаты опытов</source>
        <translation>Test results</translation>
    </message>
    <message>
        <source>Чтения и записи</source>
        <translation>Reads and writes</translation>
    </message>
    <message>
        <source>Чтения и записи в опытах</source>
        <translation>Reads and writes in the tests</translation>
    </message>
    <message>
        <source>Байты</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Байты в опытах</source>
        <translation>Bytes in the tests</translation>
    </message>
    <message>
        <source>Время, мс</source>
        <translation>Time, ms</translation>
    </message>
    <message>
        <source>Время опытов, мс</source>
        <translation>Time of the tests, ms</translation>
    </message>
    <message>
        <source>Теоретическое значение</source>
        <translation>Theoretical value</translation>
    </message>
    <message>
        <source>%1 мс</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>Модель: %1</source>
        <translation>Model: %1</translation>
    </message>
    <message>
        <source>Оценка %1: нет испытаний</source>
        <translation>Estimate %1: no tests yet</translation>
    </message>
    <message>
        <source>Оценка: %1 мкс · %2 (отклонение %3 %)</source>
        <translation>Estimate: %1 µs · %2 (deviation %3 %)</translation>
    </message>
    <message>
        <source>Копий данных</source>
        <translation>Copies of the data</translation>
    </message>
    <message>
        <source>Копии данных в опытах</source>
        <translation>Copies of the data in the tests</translation>
    </message>
    <message>
        <source>Сравнения</source>
        <translation>Comparisons</translation>
    </message>
    <message>
        <source>Сравнения в опытах</source>
        <translation>Comparisons in the tests</translation>
    </message>
    <message>
        <source>Пересылки</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source>Пересылки в опытах</source>
        <translation>Moves in the tests</translation>
    </message>
    <message>
        <source>Длины серий</source>
        <translation>Run lengths</translation>
    </message>
    <message>
        <source>Серии последнего опыта</source>
        <translation>Runs of the last test</translation>
    </message>
    <message>
        <source>Граница сверху: C ≤ %1</source>
        <translation>Upper bound: C ≤ %1</translation>
    </message>
    <message>
        <source>n = %1
C ≤ %2 = %3 (граница сверху)</source>
        <translation>n = %1
C ≤ %2 = %3 (upper bound)</translation>
    </message>
    <message>
        <source>Длина серии, M</source>
        <translation>Run length, M</translation>
    </message>
    <message>
        <source>Длина серии, значений</source>
        <translation>Run length, values</translation>
    </message>
    <message>
        <source>Число серий</source>
        <translation>Number of runs</translation>
    </message>
    <message>
        <source>Обмены блоками</source>
        <translation>Block transfers</translation>
    </message>
    <message>
        <source>Обмены блоками в опытах</source>
        <translation>Block transfers in the tests</translation>
    </message>
    <message>
        <source>Время на диске (модель)</source>
        <translation>Time on disk (model)</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>шаг тестов: тест i сортирует N·i значений (100)</source>
        <translation>the step: test i sorts N·i values (100)</translation>
    </message>
    <message>
        <source>количество тестов (10)</source>
        <translation>the number of tests (10)</translation>
    </message>
    <message>
        <source>худший вариант: данные N, N − 1, …, 1</source>
        <translation>worst case: the data N, N − 1, …, 1</translation>
    </message>
    <message>
        <source>начальное число от 0 до 2147483647: тест i заполняется из N и i, одни и те же данные для любого метода (по умолчанию — из часов)</source>
        <translation>seed from 0 to 2147483647: test i is filled from N and i, the same data for every method (by default, from the clock)</translation>
    </message>
    <message>
        <source>таблица испытаний в CSV (- — на стандартный вывод)</source>
        <translation>the table of the tests as CSV (- for standard output)</translation>
    </message>
    <message>
        <source>график в файл .bmp, .png, .svg или .pdf</source>
        <translation>the chart to a .bmp, .png, .svg or .pdf file</translation>
    </message>
    <message>
        <source>отчёт в PDF: машина, настройки, график, таблица, модели</source>
        <translation>a PDF report: the machine, the settings, the chart, the table, the models</translation>
    </message>
    <message>
        <source>--%1: «%2» — не одно из %3</source>
        <translation>--%1: “%2” is not one of %3</translation>
    </message>
    <message>
        <source>--%1: «%2» — не целое число</source>
        <translation>--%1: “%2” is not a whole number</translation>
    </message>
    <message>
        <source>--%1: введите число от %2 до %3</source>
        <translation>--%1: enter a number from %2 to %3</translation>
    </message>
    <message>
        <source>--%1: «%2» — имя не кончается на .bmp, .png, .svg или .pdf</source>
        <translation>--%1: “%2” does not end in .bmp, .png, .svg or .pdf</translation>
    </message>
    <message>
        <source>Не удалось вывести таблицу: %1</source>
        <translation>Could not write the table: %1</translation>
    </message>
    <message>
        <source>--%1: «%2» — имя не кончается на .pdf</source>
        <translation>--%1: “%2” does not end in .pdf</translation>
    </message>
    <message>
        <source>--%1: задан больше одного раза</source>
        <translation>--%1: given more than once</translation>
    </message>
    <message>
        <source>--%1: «%2» — это параметр, а не значение</source>
        <translation>--%1: “%2” is an option, not a value</translation>
    </message>
    <message>
        <source>--worst: данные по убыванию (descending), а --data задаёт «%1»</source>
        <translation>--worst: the data descend (descending), but --data gives “%1”</translation>
    </message>
    <message>
        <source>--%1: «%2» — тот же файл, что и у --%3</source>
        <translation>--%1: “%2” is the same file as --%3’s</translation>
    </message>
    <message>
        <source>лишний аргумент «%1»</source>
        <translation>unexpected argument “%1”</translation>
    </message>
    <message>
        <source>начальные серии: straight (прямое слияние), natural (естественные серии), memory (сортировка в памяти), replacement (выбор с замещением); по умолчанию straight</source>
        <translation>initial runs: straight (straight merge), natural (natural runs), memory (sorted in memory), replacement (replacement selection); straight by default</translation>
    </message>
    <message>
        <source>данные тестов: random, ascending, nearly-sorted, few-distinct, descending (random)</source>
        <translation>the data of the tests: random, ascending, nearly-sorted, few-distinct, descending (random)</translation>
    </message>
    <message>
        <source>схема слияния: two-phase (двухфазное, до 16 путей), balanced (сбалансированное, до 8 путей), polyphase (многофазное), cascade (каскадное); по умолчанию two-phase</source>
        <translation>merge scheme: two-phase (up to 16 ways), balanced (up to 8 ways), polyphase, cascade; two-phase by default</translation>
    </message>
    <message>
        <source>что показывает график: %1 (passes)</source>
        <translation>what the chart shows: %1 (passes)</translation>
    </message>
    <message>
        <source>фазы последнего теста в CSV (- — на стандартный вывод)</source>
        <translation>the last test&apos;s phases as CSV (- for standard output)</translation>
    </message>
    <message>
        <source>P буферов по B значений: путей P − 1 (не больше, чем у схемы), память P·B; без --ways и --memory</source>
        <translation>P buffers of B values: P − 1 ways (at most the scheme&apos;s), memory P·B; not with --ways or --memory</translation>
    </message>
    <message>
        <source>файлы читаются и пишутся мимо кэша страниц</source>
        <translation>the files are read and written past the page cache</translation>
    </message>
    <message>
        <source>модель диска: hdd (жёсткий диск: 8 мс, 150 МБ/с) или ssd (твердотельный накопитель: 0,1 мс, 500 МБ/с); по умолчанию hdd</source>
        <translation>disk model: hdd (hard disk: 8 ms, 150 MB/s) or ssd (solid-state drive: 0.1 ms, 500 MB/s); hdd by default</translation>
    </message>
    <message>
        <source>--buffers: путей и памяти не задают, их дают буферы (без --ways и --memory)</source>
        <translation>--buffers: the ways and the memory are the buffers&apos; (no --ways or --memory with it)</translation>
    </message>
    <message>
        <source>путей слияния: 2 … 16, у сбалансированной схемы 2 … 8 (2)</source>
        <translation>merge ways: 2 … 16, 2 … 8 for the balanced scheme (2)</translation>
    </message>
    <message>
        <source>память M, значений: 2 … 16777216; столько сортирует в памяти кусок, столько держит куча выбора с замещением (1024)</source>
        <translation>memory M, values: 2 … 16777216; a chunk sorted in memory holds this many, and so does replacement selection&apos;s heap (1024)</translation>
    </message>
    <message>
        <source>значений на один вызов чтения или записи: 1 … 65536 (1)</source>
        <translation>values one read or write call moves: 1 … 65536 (1)</translation>
    </message>
    <message>
        <source>потоков сортировки: 1 … %1, ядер у машины (1)</source>
        <translation>threads of the sort: 1 … %1, the machine&apos;s cores (1)</translation>
    </message>
    <message>
        <source>ход сортировки последнего теста текстом: шаги, файлы после каждой фазы (- — на стандартный вывод)</source>
        <translation>the last test&apos;s sort as text: its steps, the files after each phase (- for standard output)</translation>
    </message>
    <message>
        <source>Не удалось сохранить ход сортировки в файл</source>
        <translation>Could not save the trace to the file</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку: %1</source>
        <translation>Could not create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Испытания внешней сортировки без окна: тест i заполняет файл TestFile.txt в текущей папке значениями числом шаг·i и сортирует его, строка журнала на тест. --scheme, --runs, --ways, --block и --buffers принимают и список через запятую: серия сравнивает каждое сочетание (до 8: внешний цикл — --scheme, внутренний — --buffers, значения в порядке списка) на одних и тех же данных.</source>
        <translation>Tests of an external sort with no window: test i fills the file TestFile.txt in the current folder with step·i values and sorts it, one log line a test. --scheme, --runs, --ways, --block and --buffers take a comma-separated list as well: the run compares every combination (up to 8: --scheme the outer loop, --buffers the inner one, the values in the list&apos;s order) on the same data.</translation>
    </message>
    <message>
        <source>--%1: «%2» — в списке дважды</source>
        <translation>--%1: “%2” is in the list twice</translation>
    </message>
    <message>
        <source>списки дают %1 методов, а сравнить можно не больше %2</source>
        <translation>the lists give %1 methods, and at most %2 can be compared</translation>
    </message>
    <message>
        <source>Метод %1 из %2: %3</source>
        <translation>Method %1 of %2: %3</translation>
    </message>
</context>
<context>
    <name>Comparison</name>
    <message>
        <source>Сравнение методов</source>
        <translation>Methods compared</translation>
    </message>
    <message>
        <source>* — наименьшее значение столбца среди методов при этом количестве данных; методы пронумерованы, как выше.</source>
        <translation>* — the least value of the column among the methods for this number of values; the methods numbered as above.</translation>
    </message>
</context>
<context>
    <name>DiskSpace</name>
    <message>
        <source> (целыми блоками по %1)</source>
        <translation> (in whole blocks of %1)</translation>
    </message>
    <message>
        <source>Недостаточно места на диске: нужно %1%2, свободно %3</source>
        <translation>Not enough disk space: %1%2 needed, %3 free</translation>
    </message>
</context>
<context>
    <name>ErrorBoundary</name>
    <message>
        <source>Ошибка</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Недостаточно памяти для выполнения операции</source>
        <translation>Not enough memory to do this</translation>
    </message>
    <message>
        <source>Неизвестная ошибка</source>
        <translation>Unknown error</translation>
    </message>
</context>
<context>
    <name>MemoryCheck</name>
    <message>
        <source>Недостаточно памяти для начальных серий (M = %1): нужно %2, доступно %3</source>
        <translation>Not enough memory for the initial runs (M = %1): %2 needed, %3 available</translation>
    </message>
    <message>
        <source>Недостаточно памяти для длин естественных серий (%1): нужно %2, доступно %3</source>
        <translation>Not enough memory for the lengths of the natural runs (%1): %2 needed, %3 available</translation>
    </message>
    <message numerus="yes">
        <source>до %n серий</source>
        <translation>
            <numerusform>up to %n run</numerusform>
            <numerusform>up to %n runs</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>MethodTexts</name>
    <message>
        <source>естественные серии</source>
        <translation>natural runs</translation>
    </message>
    <message>
        <source>сортировка в памяти (M = %1)</source>
        <translation>sorted in memory (M = %1)</translation>
    </message>
    <message>
        <source>выбор с замещением (M = %1)</source>
        <translation>replacement selection (M = %1)</translation>
    </message>
    <message>
        <source>по убыванию</source>
        <translation>descending</translation>
    </message>
    <message>
        <source>по возрастанию</source>
        <translation>ascending</translation>
    </message>
    <message>
        <source>почти упорядоченные</source>
        <translation>nearly sorted</translation>
    </message>
    <message>
        <source>мало различных</source>
        <translation>few distinct</translation>
    </message>
    <message>
        <source>случайные</source>
        <translation>random</translation>
    </message>
    <message>
        <source>%1 пути</source>
        <translation>%1 ways</translation>
    </message>
    <message>
        <source>%1 путей</source>
        <translation>%1 ways</translation>
    </message>
    <message>
        <source>, блок %1</source>
        <translation>, block %1</translation>
    </message>
    <message>
        <source>Прямое слияние</source>
        <translation>Straight merge</translation>
    </message>
    <message>
        <source>Естественные серии</source>
        <translation>Natural runs</translation>
    </message>
    <message>
        <source>Сортировка в памяти</source>
        <translation>Sorted in memory</translation>
    </message>
    <message>
        <source>Выбор с замещением</source>
        <translation>Replacement selection</translation>
    </message>
    <message>
        <source>Случайные</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>По возрастанию</source>
        <translation>Ascending</translation>
    </message>
    <message>
        <source>Почти упорядоченные</source>
        <translation>Nearly sorted</translation>
    </message>
    <message>
        <source>Мало различных</source>
        <translation>Few distinct</translation>
    </message>
    <message>
        <source>, данные: </source>
        <translation>, data: </translation>
    </message>
    <message>
        <source>Модель вызовов: </source>
        <translation>Calls model: </translation>
    </message>
    <message>
        <source>Модель байтов: </source>
        <translation>Bytes model: </translation>
    </message>
    <message>
        <source>
(для ожидаемого числа серий на случайных данных)</source>
        <translation>
(for the expected number of runs in random data)</translation>
    </message>
    <message>
        <source>вызовы</source>
        <translation>calls</translation>
    </message>
    <message>
        <source>байты</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>, начальное число %1</source>
        <translation>, seed %1</translation>
    </message>
    <message>
        <source>сбалансированное слияние</source>
        <translation>balanced merge</translation>
    </message>
    <message>
        <source>многофазное слияние</source>
        <translation>polyphase merge</translation>
    </message>
    <message>
        <source>каскадное слияние</source>
        <translation>cascade merge</translation>
    </message>
    <message>
        <source>Двухфазное слияние</source>
        <translation>Two-phase merge</translation>
    </message>
    <message>
        <source>Сбалансированное слияние</source>
        <translation>Balanced merge</translation>
    </message>
    <message>
        <source>Многофазное слияние</source>
        <translation>Polyphase merge</translation>
    </message>
    <message>
        <source>Каскадное слияние</source>
        <translation>Cascade merge</translation>
    </message>
    <message>
        <source>M ≥ n: все значения в памяти, одна серия, слияния нет</source>
        <translation>M ≥ n: every value in memory, one run, no merge</translation>
    </message>
    <message>
        <source>Модель фаз: </source>
        <translation>Phases model: </translation>
    </message>
    <message>
        <source>Модель копий: </source>
        <translation>Copies model: </translation>
    </message>
    <message>
        <source>n = %1
фаз = %2</source>
        <translation>n = %1
phases = %2</translation>
    </message>
    <message>
        <source>n = %1
копий = %2</source>
        <translation>n = %1
copies = %2</translation>
    </message>
    <message>
        <source>не удалось создать папку &quot;%1&quot;</source>
        <translation>could not create the folder &quot;%1&quot;</translation>
    </message>
    <message>
        <source>файл не записан</source>
        <translation>the file was not written</translation>
    </message>
    <message>
        <source>Выбранный метод действует до конца работы программы, но не будет сохранён: файл настроек &quot;%1&quot; не удалось записать (%2)</source>
        <translation>The method chosen holds until the program ends but will not be kept: the settings file &quot;%1&quot; could not be written (%2)</translation>
    </message>
    <message>
        <source>Граница сравнений сверху: </source>
        <translation>Upper bound of comparisons: </translation>
    </message>
    <message>
        <source>Модель пересылок: </source>
        <translation>Moves model: </translation>
    </message>
    <message>
        <source>n = %1
сравнения ≤ %2
(граница сверху: не больше k − 1 сравнений на каждое значение слияния и сравнения образования серий)</source>
        <translation>n = %1
comparisons ≤ %2
(upper bound: at most k − 1 comparisons for each value merged, and those of the run formation)</translation>
    </message>
    <message>
        <source>пересылки</source>
        <translation>moves</translation>
    </message>
    <message>
        <source>Последний опыт: серий %1, первая %2M, далее %3M</source>
        <translation>Last test, runs: %1, the first %2M, then %3M</translation>
    </message>
    <message>
        <source>Последний опыт: серий %1, средняя длина %2</source>
        <translation>Last test, runs: %1, mean length %2</translation>
    </message>
    <message>
        <source>Теория на случайных: первая ≈ (e − 1)M, далее 2M</source>
        <translation>Theory on random data: the first ≈ (e − 1)M, then 2M</translation>
    </message>
    <message>
        <source>Теория на случайных: средняя длина 2</source>
        <translation>Theory on random data: mean length 2</translation>
    </message>
    <message>
        <source>Теория: все серии по M, последняя — остаток</source>
        <translation>Theory: every run M, the last what is left</translation>
    </message>
    <message>
        <source>Теория: все серии длиной 1</source>
        <translation>Theory: every run of length 1</translation>
    </message>
    <message>
        <source>Длина %1: серий %2</source>
        <translation>Length %1, runs: %2</translation>
    </message>
    <message>
        <source>Длины %1 … %2: серий %3</source>
        <translation>Lengths %1 … %2, runs: %3</translation>
    </message>
    <message>
        <source>Файл настроек &quot;%1&quot; не является обычным файлом: программа не читает его и не записывает, метод сортировки — по умолчанию</source>
        <translation>The settings file &quot;%1&quot; is not a regular file: the program neither reads nor writes it, and the sort method is the default</translation>
    </message>
    <message>
        <source>Модель обменов: </source>
        <translation>Transfers model: </translation>
    </message>
    <message>
        <source> (для серий каждого опыта)</source>
        <translation> (for each test&apos;s runs)</translation>
    </message>
    <message>
        <source>обмены</source>
        <translation>transfers</translation>
    </message>
    <message>
        <source>Курс: %1, N = ⌈n/B⌉, %2</source>
        <translation>Course: %1, N = ⌈n/B⌉, %2</translation>
    </message>
    <message>
        <source>n = %1
модель диска = %2 мс</source>
        <translation>n = %1
disk model = %2 ms</translation>
    </message>
    <message>
        <source>Модель диска: %1 мс на позиционирование, %2 МБ/с, %3 мкс на вызов</source>
        <translation>Disk model: %1 ms a positioning, %2 MB/s, %3 µs a call</translation>
    </message>
    <message>
        <source>P = %1 буфера по %2</source>
        <translation>P = %1 buffers of %2</translation>
    </message>
    <message>
        <source>P = %1 буферов по %2</source>
        <translation>P = %1 buffers of %2</translation>
    </message>
    <message>
        <source>%1 поток</source>
        <translation>%1 threads</translation>
    </message>
    <message>
        <source>%1 потока</source>
        <translation>%1 threads</translation>
    </message>
    <message>
        <source>%1 потоков</source>
        <translation>%1 threads</translation>
    </message>
</context>
<context>
    <name>NumberText</name>
    <message>
        <source>,</source>
        <comment>decimal separator</comment>
        <extracomment>The decimal separator of the numbers the window shows: a comma in Russian, a point in English.</extracomment>
        <translation>.</translation>
    </message>
    <message>
        <source>КБ</source>
        <translation>KB</translation>
    </message>
    <message>
        <source>МБ</source>
        <translation>MB</translation>
    </message>
    <message>
        <source>ГБ</source>
        <translation>GB</translation>
    </message>
    <message>
        <source>ТБ</source>
        <translation>TB</translation>
    </message>
    <message numerus="yes">
        <source>%n байт</source>
        <translation>
            <numerusform>%n byte</numerusform>
            <numerusform>%n bytes</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>PhaseTable</name>
    <message>
        <source>Образование серий</source>
        <translation>Run formation</translation>
    </message>
    <message>
        <source>Распределение</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>Фаза %1</source>
        <translation>Phase %1</translation>
    </message>
    <message>
        <source>Копирование</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Фаза</source>
        <translation>Phase</translation>
    </message>
    <message>
        <source>Читаются</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Пишутся</source>
        <translation>Written</translation>
    </message>
    <message>
        <source>Серий в %1</source>
        <translation>Runs in %1</translation>
    </message>
    <message>
        <source>Записано значений</source>
        <translation>Values written</translation>
    </message>
    <message>
        <source>%1 (%2 фиктивных)</source>
        <translation>%1 (%2 dummy)</translation>
    </message>
    <message>
        <source>Фазы последнего теста</source>
        <translation>The last test&apos;s phases</translation>
    </message>
</context>
<context>
    <name>ProgramFiles</name>
    <message>
        <source>%1 &quot;%2&quot;: файл используется программой</source>
        <translation>%1 &quot;%2&quot;: the program is using this file</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot;: это временный файл программы</source>
        <translation>%1 &quot;%2&quot;: this is one of the program&apos;s temporary files</translation>
    </message>
</context>
<context>
    <name>ProgressText</name>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>ч</source>
        <translation>h</translation>
    </message>
    <message>
        <source>сут</source>
        <translation>days</translation>
    </message>
    <message>
        <source>осталось ≈ %1 %2</source>
        <translation>≈ %1 %2 left</translation>
    </message>
    <message>
        <source>осталось больше года</source>
        <translation>more than a year left</translation>
    </message>
    <message>
        <source>Тест %1 из %2 · %3</source>
        <translation>Test %1 of %2 · %3</translation>
    </message>
</context>
<context>
    <name>Report</name>
    <message>
        <source>Серия остановлена после теста %1 из %2</source>
        <translation>Run stopped after test %1 of %2</translation>
    </message>
    <message>
        <source>Серия остановлена до конца теста 1 из %1</source>
        <translation>Run stopped before the end of test 1 of %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить отчёт в файл</source>
        <translation>Could not save the report to the file</translation>
    </message>
    <message>
        <source>не удалось узнать</source>
        <translation>unknown</translation>
    </message>
    <message>
        <source>Процессор: %1</source>
        <translation>Processor: %1</translation>
    </message>
    <message>
        <source>Ядер: %1</source>
        <translation>Cores: %1</translation>
    </message>
    <message>
        <source>Ядро системы: %1 %2</source>
        <translation>Kernel: %1 %2</translation>
    </message>
    <message>
        <source>Рабочая папка: %1, файловая система %2, свободно %3</source>
        <translation>Working folder: %1, file system %2, %3 free</translation>
    </message>
    <message>
        <source>Рабочая папка: %1, файловая система: %2</source>
        <translation>Working folder: %1, file system: %2</translation>
    </message>
    <message>
        <source>Отчёт о серии испытаний</source>
        <translation>Report of a series of tests</translation>
    </message>
    <message>
        <source>Программа: kelvaro %1</source>
        <translation>Program: kelvaro %1</translation>
    </message>
    <message>
        <source>Дата: %1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Шаг тестов: %1, количество тестов: %2</source>
        <translation>Step: %1, number of tests: %2</translation>
    </message>
    <message>
        <source>Метод: %1</source>
        <translation>Method: %1</translation>
    </message>
    <message>
        <source>Начальное число: %1</source>
        <translation>Seed: %1</translation>
    </message>
    <message>
        <source>Начальное число: из часов</source>
        <translation>Seed: from the clock</translation>
    </message>
    <message>
        <source>Прошлые серии:</source>
        <translation>Earlier series:</translation>
    </message>
    <message>
        <source>График: %1</source>
        <translation>Chart: %1</translation>
    </message>
    <message>
        <source>Модели</source>
        <translation>Models</translation>
    </message>
    <message>
        <source>Таблица испытаний</source>
        <translation>Table of the tests</translation>
    </message>
    <message>
        <source>Испытаний ещё не было.</source>
        <translation>No tests yet.</translation>
    </message>
    <message>
        <source>Метод с теста %1: %2</source>
        <translation>Method from test %1: %2</translation>
    </message>
    <message>
        <source>Фазы последнего теста</source>
        <translation>The last test&apos;s phases</translation>
    </message>
    <message>
        <source>Часть %1 из %2 (столбцы, не уместившиеся по ширине, — дальше, с первым столбцом)</source>
        <translation>Part %1 of %2 (the columns that don&apos;t fit the width follow, with the first column)</translation>
    </message>
    <message>
        <source>Схема: %1; путей k = %2; образование серий: %3%4; блок B = %5</source>
        <translation>Scheme: %1; ways k = %2; initial runs: %3%4; block B = %5</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Измерения и модель</source>
        <translation>Measurements and the model</translation>
    </message>
    <message>
        <source>Копии данных и проходы по Кнуту</source>
        <translation>Copies of the data and Knuth&apos;s passes</translation>
    </message>
    <message>
        <source>Столбцы таблицы</source>
        <translation>The table&apos;s columns</translation>
    </message>
    <message>
        <source>R — серии, найденные просмотром (столбец «Серий в начале»); на случайных данных в среднем R ≈ (n + 1)/2</source>
        <translation>R is the runs the scan finds (the column “Initial runs”); on random data R ≈ (n + 1)/2 on average</translation>
    </message>
    <message>
        <source>R = ⌈n/M⌉, M = %1</source>
        <translation>R = ⌈n/M⌉, M = %1</translation>
    </message>
    <message>
        <source>R — серии, выведенные кучей (столбец «Серий в начале»); на случайных данных первая ≈ (e − 1)M, остальные ≈ 2M, и R ≈ 1 + ⌈(n − (e − 1)M)/2M⌉ при n &gt; (e − 1)M, иначе 1; M = %1</source>
        <translation>R is the runs the heap puts out (the column “Initial runs”); on random data the first ≈ (e − 1)M, the others ≈ 2M, and R ≈ 1 + ⌈(n − (e − 1)M)/2M⌉ for n &gt; (e − 1)M, else 1; M = %1</translation>
    </message>
    <message>
        <source>R = n: каждое значение — серия длины 1</source>
        <translation>R = n: each value is a run of length 1</translation>
    </message>
    <message>
        <source>⌈n/B⌉ на просмотр</source>
        <translation>⌈n/B⌉ for the scan</translation>
    </message>
    <message>
        <source>2(⌊n/M⌋⌈M/B⌉ + ⌈(n mod M)/B⌉) на чтение кусков и их запись</source>
        <translation>2(⌊n/M⌋⌈M/B⌉ + ⌈(n mod M)/B⌉) to read the chunks and write them</translation>
    </message>
    <message>
        <source>2⌈n/B⌉ на чтение и запись серий</source>
        <translation>2⌈n/B⌉ to read the values and write the runs</translation>
    </message>
    <message>
        <source>0 на образование серий</source>
        <translation>0 for the initial runs</translation>
    </message>
    <message>
        <source>n − 1 сравнений просмотра</source>
        <translation>n − 1 comparisons of the scan</translation>
    </message>
    <message>
        <source>сортировка кусков в памяти не считается</source>
        <translation>the chunks&apos; sort in memory isn&apos;t counted</translation>
    </message>
    <message>
        <source>кучи: 3m + 2⌊log₂ m⌋·n + (⌊log₂ m⌋ + 1)(n − m), m = min(M, n)</source>
        <translation>the heap&apos;s: 3m + 2⌊log₂ m⌋·n + (⌊log₂ m⌋ + 1)(n − m), m = min(M, n)</translation>
    </message>
    <message>
        <source>Начальные серии — естественные: один читающий просмотр файла данных находит в нём участки, уже упорядоченные по возрастанию; каждый такой участок — серия.</source>
        <translation>The initial runs are natural: one reading scan of the data file finds the stretches already in ascending order; each such stretch is a run.</translation>
    </message>
    <message>
        <source>Начальные серии образуются сортировкой в памяти: файл данных читается кусками по M = %1 значений, каждый кусок сортируется в памяти и записывается как серия длины M (последняя — остаток).</source>
        <translation>The initial runs are sorted in memory: the data file is read in chunks of M = %1 values, each chunk is sorted in memory and written as a run of length M (the last one what is left).</translation>
    </message>
    <message>
        <source>Начальные серии образуются выбором с замещением: куча держит M = %1 значений; наименьшее из тех, что не меньше последнего выведенного, уходит в текущую серию, и его место занимает следующее значение файла; меньшее последнего выведенного ждёт следующей серии. На случайных данных серии в среднем длиной 2M.</source>
        <translation>The initial runs are formed by replacement selection: a heap holds M = %1 values; the least of those not below the last one put out goes to the current run, and the file&apos;s next value takes its place; a value below the last one put out waits for the next run. On random data the runs are 2M long on average.</translation>
    </message>
    <message>
        <source>Начальные серии — прямые: каждое значение файла данных — серия длины 1.</source>
        <translation>The initial runs are straight: each value of the data file is a run of length 1.</translation>
    </message>
    <message>
        <source>Сбалансированное слияние: 2k = %1 временных файлов, две группы по k = %2. Серии раздаются по очереди на файлы первой группы; каждая фаза сливает по k серий, по одной с каждого файла одной группы, на файлы другой группы по очереди, и группы меняются ролями; последняя фаза пишет одну серию в файл данных.</source>
        <translation>Balanced merging: 2k = %1 temp files in two groups of k = %2. The runs are dealt in turn to the files of the first group; each phase merges k runs at a time, one from each file of one group, onto the files of the other group in turn, and the groups trade roles; the last phase writes one run onto the data file.</translation>
    </message>
    <message>
        <source>Многофазное слияние: файл данных и k = %1 временных файлов. Серии раздаются на временные файлы по совершенному распределению (числам Фибоначчи порядка k), недостающие до него серии — фиктивные (пустые, сливаются первыми). Каждая фаза сливает по k серий, по одной с каждого непустого файла, на пустой файл, пока один из входных файлов не опустеет; он становится выходом следующей фазы. Если последняя фаза писала во временный файл, единственная серия копируется в файл данных.</source>
        <translation>Polyphase merging: the data file and k = %1 temp files. The runs are dealt to the temp files by a perfect distribution (Fibonacci numbers of order k); the runs it lacks are dummy runs (empty, merged first). Each phase merges k runs at a time, one from each file that holds runs, onto the empty file until one of the inputs is empty; that one is the next phase&apos;s output. Where the last phase wrote a temp file, the one run is copied onto the data file.</translation>
    </message>
    <message>
        <source>Каскадное слияние: файл данных и k = %1 временных файлов. Серии раздаются на временные файлы по совершенному распределению каскада, недостающие серии — фиктивные. Каждая фаза сливает k-путём на пустой файл, пока самый короткий вход не опустеет, затем (k − 1)-путём на освободившийся файл, и так далее до копирования. Если последняя фаза писала во временный файл, единственная серия копируется в файл данных.</source>
        <translation>Cascade merging: the data file and k = %1 temp files. The runs are dealt to the temp files by the cascade&apos;s perfect distribution; the runs it lacks are dummy runs. Each phase merges k ways onto the empty file until the shortest input is empty, then k − 1 ways onto the file just emptied, and so on down to a copy. Where the last phase wrote a temp file, the one run is copied onto the data file.</translation>
    </message>
    <message>
        <source>Двухфазное слияние через k = %1 временных файлов: каждый проход раздаёт серии файла данных по очереди на временные файлы (распределение) и сливает их по k обратно в файл данных (слияние); за проход серии становятся в k раз длиннее и в k раз меньше числом.</source>
        <translation>Two-phase merging through k = %1 temp files: each pass deals the data file&apos;s runs in turn to the temp files (the distribution) and merges them k at a time back onto the data file (the merge); each pass makes the runs k times longer and k times fewer.</translation>
    </message>
    <message>
        <source>Память сортировки — P = %1 буферов по B = %2 значений: слияние идёт k = P − 1 = %3 путями, в памяти M = P·B = %4 значений.</source>
        <translation>The sort&apos;s memory is P = %1 buffers of B = %2 values: the merge takes k = P − 1 = %3 ways, and M = P·B = %4 values are held in memory.</translation>
    </message>
    <message>
        <source>Каждый вызов чтения или записи переносит блок до B = %1 значений.</source>
        <translation>Each read or write call moves a block of up to B = %1 values.</translation>
    </message>
    <message>
        <source>Каждый вызов чтения или записи переносит одно значение (B = 1).</source>
        <translation>Each read or write call moves one value (B = 1).</translation>
    </message>
    <message>
        <source>Файлы читаются и пишутся мимо страничного кэша (O_DIRECT, где блок позволяет, иначе страницы сбрасываются после каждой фазы).</source>
        <translation>The files are read and written past the page cache (O_DIRECT where the block allows it, else their pages dropped after each phase).</translation>
    </message>
    <message>
        <source>Данные тестов: %1.</source>
        <translation>The tests&apos; data: %1.</translation>
    </message>
    <message>
        <source>Начальные серии: %1.</source>
        <translation>Initial runs: %1.</translation>
    </message>
    <message>
        <source>Фазы: ⌈log_k R⌉, k = %1: каждая фаза сливает по k серий в одну.</source>
        <translation>Phases: ⌈log_k R⌉, k = %1: each phase merges k runs into one.</translation>
    </message>
    <message>
        <source>Совершенные распределения многофазного слияния на k = %1 файлах: уровень 0 — (1, 0, …, 0), каждый следующий из (a₁, …, a_k) — (a₁ + a₂, a₁ + a₃, …, a₁ + a_k, a₁).</source>
        <translation>Perfect distributions of polyphase merging on k = %1 files: level 0 is (1, 0, …, 0), and each next one, of (a₁, …, a_k), is (a₁ + a₂, a₁ + a₃, …, a₁ + a_k, a₁).</translation>
    </message>
    <message>
        <source>Совершенные распределения каскадного слияния на k = %1 файлах: уровень 0 — (1, 0, …, 0), каждый следующий из (a₁, …, a_k) — (a₁ + … + a_k, a₁ + … + a_{k−1}, …, a₁).</source>
        <translation>Perfect distributions of cascade merging on k = %1 files: level 0 is (1, 0, …, 0), and each next one, of (a₁, …, a_k), is (a₁ + … + a_k, a₁ + … + a_{k−1}, …, a₁).</translation>
    </message>
    <message>
        <source>Фазы: уровень L наименьшего совершенного распределения, в котором не меньше R серий; недостающие до него серии — фиктивные; фаз слияния L.</source>
        <translation>Phases: the level L of the least perfect distribution with at least R runs; the runs it lacks are dummy runs; L merge phases.</translation>
    </message>
    <message>
        <source>Последний тест: n = %1, R = %2 — уровень %3, распределение %4, всего серий %5, фиктивных %6.</source>
        <translation>The last test: n = %1, R = %2: level %3, distribution %4, runs in all %5, dummy %6.</translation>
    </message>
    <message>
        <source>Уровни: %1.</source>
        <translation>Levels: %1.</translation>
    </message>
    <message>
        <source>Проходы: ⌈log_k R⌉, k = %1: каждый проход раздаёт серии и сливает по k в одну.</source>
        <translation>Passes: ⌈log_k R⌉, k = %1: each pass deals the runs out and merges k of them into one.</translation>
    </message>
    <message>
        <source>Вызовы чтения и записи: ⌈n/B⌉ заполнения + %1 + ⌈d/B⌉ на каждый файл, записанный схемой, и столько же на каждый прочитанный (d — значений в нём; вход, читаемый на значение вперёд, — на вызов больше: он находит конец); B = %2.</source>
        <translation>Read and write calls: ⌈n/B⌉ of the fill + %1 + ⌈d/B⌉ for each file the scheme writes, and as many for each it reads (d its values; an input read one value ahead takes one call more, which finds its end); B = %2.</translation>
    </message>
    <message>
        <source>Байты: 4n заполнения + %1 образования серий + 4 байта на каждое значение, записанное или прочитанное схемой.</source>
        <translation>Bytes: 4n of the fill + %1 of the initial runs + 4 bytes for each value the scheme writes or reads.</translation>
    </message>
    <message>
        <source>Пересылки M: 2n на проход (распределение и слияние), M = 2n⌈log_k R⌉; образование серий в памяти пишет ещё n, если все значения уместились в памяти, а иначе пишет серии прямо на временные файлы как первое распределение.</source>
        <translation>Moves M: 2n a pass (the distribution and the merge), M = 2n⌈log_k R⌉; the runs formed in memory write n more where all values fit in memory, and else go straight onto the temp files as the first distribution.</translation>
    </message>
    <message>
        <source>Пересылки M: n первого распределения (или образования серий в памяти, пишущего серии прямо на временные файлы) + значения, записанные каждой фазой слияния, + n копии в файл данных, где последняя фаза писала во временный файл.</source>
        <translation>Moves M: n of the first distribution (or of the runs formed in memory, written straight onto the temp files) + the values each merge phase writes + n of the copy onto the data file, where the last phase wrote a temp file.</translation>
    </message>
    <message>
        <source>Копии данных: M/n. Проходы по данным (мера Кнута): (M − n·[копия в конце])/n — без копии в файл данных, с первым распределением.</source>
        <translation>Copies of the data: M/n. Passes over the data (Knuth&apos;s measure): (M − n·[copy at the end])/n, the copy onto the data file aside, the first distribution included.</translation>
    </message>
    <message>
        <source>Сравнения C ≤ (k − 1)·n на проход, C ≤ (k − 1)·n·⌈log_k R⌉, + %1; граница достигается, только если ни одна серия слияния не кончается раньше других.</source>
        <translation>Comparisons C ≤ (k − 1)·n a pass, C ≤ (k − 1)·n·⌈log_k R⌉, + %1; the bound is reached only where no run of a merge ends before the others.</translation>
    </message>
    <message>
        <source>Сравнения C ≤ m − 1 на каждое значение слияния m серий, + %1; граница достигается, только если ни одна серия слияния не кончается раньше других.</source>
        <translation>Comparisons C ≤ m − 1 for each value of a merge of m runs, + %1; the bound is reached only where no run of a merge ends before the others.</translation>
    </message>
    <message>
        <source>Модель теста n = %1, R = %2: фаз %3, вызовов %4, байт %5, копий %6, проходов по Кнуту %7, C ≤ %8, M = %9.</source>
        <translation>The model of the test n = %1, R = %2: phases %3, calls %4, bytes %5, copies %6, Knuth&apos;s passes %7, C ≤ %8, M = %9.</translation>
    </message>
    <message>
        <source>Фаз</source>
        <translation>Phases</translation>
    </message>
    <message>
        <source>Вызовов</source>
        <translation>Calls</translation>
    </message>
    <message>
        <source>Байт</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Обменов</source>
        <translation>Transfers</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Каждое число — измеренное значение, делённое на значение модели для серий, образованных этим тестом (1,000 — совпадение). Модель сравнений — граница сверху, её отношение не больше 1; отношение копий данных то же, что у M. Время сравнивается с c·n·log₂ n, c подобрано по тестам серии наименьшими квадратами. «—»: значение модели равно нулю.</source>
        <translation>Each number is the measured figure over the model&apos;s for the runs the test formed (1.000: they agree). The comparisons&apos; model is an upper bound, its ratio at most 1; the copies&apos; ratio is that of M. The time is compared with c·n·log₂ n, c fitted to the run&apos;s tests by least squares. “—”: the model&apos;s figure is 0.</translation>
    </message>
    <message>
        <source>Копий данных</source>
        <translation>Copies of the data</translation>
    </message>
    <message>
        <source>Копия в конце</source>
        <translation>Copy at the end</translation>
    </message>
    <message>
        <source>Проходов без копии (Кнут)</source>
        <translation>Passes without the copy (Knuth)</translation>
    </message>
    <message>
        <source>n, значений (32-битных целых) в файле данных теста.</source>
        <translation>n, the values (32-bit integers) in the test&apos;s data file.</translation>
    </message>
    <message>
        <source>проходы сортировки: у двухфазного слияния — проходы распределения и слияния, у других схем — фазы слияния (первое распределение и копия в конце не считаются).</source>
        <translation>the sort&apos;s passes: for two-phase merging its passes of distribution and merge, for the other schemes the merge phases (the first distribution and the copy at the end not counted).</translation>
    </message>
    <message>
        <source>вызовы чтения и записи файла данных и временных файлов, заполнение включено.</source>
        <translation>the read and write calls on the data file and the temp files, the fill included.</translation>
    </message>
    <message>
        <source>байты, перенесённые этими вызовами.</source>
        <translation>the bytes those calls moved.</translation>
    </message>
    <message>
        <source>заполнение и сортировка, по монотонным часам, в миллисекундах.</source>
        <translation>the fill and the sort, on the steady clock, in milliseconds.</translation>
    </message>
    <message>
        <source>то же, что «%1»: проходы или фазы слияния.</source>
        <translation>the same as “%1”: the passes or the merge phases.</translation>
    </message>
    <message>
        <source>все значения, записанные сортировкой в файл данных и временные файлы (M), делённые на n: запись серий при образовании в памяти, каждое распределение (первое тоже), каждая фаза слияния и копия единственной серии в файл данных там, где последняя фаза писала во временный файл; заполнение не считается. Проходы по данным без этой копии (мера Кнута) даёт таблица «Копии данных и проходы по Кнуту».</source>
        <translation>all values the sort wrote to the data file and the temp files (M), over n: the runs written as they are formed in memory, each distribution (the first too), each merge phase, and the copy of the one run onto the data file where the last phase wrote a temp file; the fill isn&apos;t counted. The passes over the data without that copy (Knuth&apos;s measure) are in the table “Copies of the data and Knuth&apos;s passes”.</translation>
    </message>
    <message>
        <source>C, сравнения двух ключей: выбор наименьшего при слиянии (только между сериями, ещё не кончившимися), куча выбора с замещением и выбор серии для каждого значения, просмотр естественных серий (n − 1); сортировка куска в памяти не считается.</source>
        <translation>C, the comparisons of two keys: the merge&apos;s choice of the least (only between runs not yet ended), replacement selection&apos;s heap and its choice of each value&apos;s run, the natural runs&apos; scan (n − 1); the sort of a chunk in memory isn&apos;t counted.</translation>
    </message>
    <message>
        <source>M, пересылки: значения, записанные сортировкой в файл данных и временные файлы, заполнение не считается.</source>
        <translation>M, the moves: the values the sort wrote to the data file and the temp files, the fill not counted.</translation>
    </message>
    <message>
        <source>вызовы чтения сортировки, перенёсшие значения (блоки до B значений), без заполнения.</source>
        <translation>the sort&apos;s read calls that moved values (blocks of up to B values), the fill aside.</translation>
    </message>
    <message>
        <source>вызовы записи сортировки, перенёсшие значения, без заполнения.</source>
        <translation>the sort&apos;s write calls that moved values, the fill aside.</translation>
    </message>
    <message>
        <source>из этих чтений и записей — те, что обращаются к другому файлу или к другому месту, чем там, где кончился предыдущий перенос (первый тоже).</source>
        <translation>of those reads and writes, the ones on another file or at another place than where the transfer before ended (the first one too).</translation>
    </message>
    <message>
        <source>R, начальные серии, образованные до первого прохода.</source>
        <translation>R, the initial runs formed before the first pass.</translation>
    </message>
    <message>
        <source>метод и данные теста.</source>
        <translation>the test&apos;s method and data.</translation>
    </message>
</context>
<context>
    <name>RunTable</name>
    <message>
        <source>Количество данных</source>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>Число операций</source>
        <translation>Number of passes</translation>
    </message>
    <message>
        <source>Чтений и записей</source>
        <translation>Reads and writes</translation>
    </message>
    <message>
        <source>Байт</source>
        <translation>Bytes</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>мс</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>Серий в начале</source>
        <translation>Initial runs</translation>
    </message>
    <message>
        <source>Метод</source>
        <translation>Method</translation>
    </message>
    <message>
        <source>Фаз</source>
        <translation>Phases</translation>
    </message>
    <message>
        <source>Копий данных</source>
        <translation>Copies of the data</translation>
    </message>
    <message>
        <source>Сравнений</source>
        <translation>Comparisons</translation>
    </message>
    <message>
        <source>Пересылок</source>
        <translation>Moves</translation>
    </message>
    <message>
        <source> (без сортировки в памяти: она не считается)</source>
        <translation> (the sort in memory aside: it isn&apos;t counted)</translation>
    </message>
    <message>
        <source>Чтений</source>
        <translation>Reads</translation>
    </message>
    <message>
        <source>Записей</source>
        <translation>Writes</translation>
    </message>
    <message>
        <source>Позиционирований</source>
        <translation>Positionings</translation>
    </message>
    <message>
        <source> (записанные значения ÷ n, с копией на файл данных в конце)</source>
        <translation> (the values written ÷ n, the copy onto the data file at the end included)</translation>
    </message>
    <message>
        <source> (записанные значения ÷ n; копии на файл данных в конце не было)</source>
        <translation> (the values written ÷ n; there was no copy onto the data file at the end)</translation>
    </message>
    <message>
        <source>Проходов по данным без копии на файл данных (мера Кнута): %1</source>
        <translation>Passes over the data without the copy onto the data file (Knuth&apos;s measure): %1</translation>
    </message>
</context>
<context>
    <name>SaveWhole</name>
    <message>
        <source>это именованный канал, а не обычный файл</source>
        <translation>this is a named pipe, not a regular file</translation>
    </message>
    <message>
        <source>это символьное устройство, а не обычный файл</source>
        <translation>this is a character device, not a regular file</translation>
    </message>
    <message>
        <source>это блочное устройство, а не обычный файл</source>
        <translation>this is a block device, not a regular file</translation>
    </message>
    <message>
        <source>это сокет, а не обычный файл</source>
        <translation>this is a socket, not a regular file</translation>
    </message>
    <message>
        <source>это не обычный файл</source>
        <translation>this is not a regular file</translation>
    </message>
    <message>
        <source>файл используется другим процессом</source>
        <translation>another process is using the file</translation>
    </message>
    <message>
        <source>не удалось нарисовать изображение</source>
        <translation>could not draw the picture</translation>
    </message>
</context>
<context>
    <name>SortTrace</name>
    <message numerus="yes">
        <source>Ход сортировки: %n значений</source>
        <translation>
            <numerusform>Sort step by step: %n value</numerusform>
            <numerusform>Sort step by step: %n values</numerusform>
        </translation>
    </message>
    <message>
        <source>Данные до сортировки: %1</source>
        <translation>Data before the sort: %1</translation>
    </message>
    <message>
        <source>%1: пуст</source>
        <translation>%1: empty</translation>
    </message>
    <message numerus="yes">
        <source>%1: %n серий</source>
        <translation>
            <numerusform>%1: %n run</numerusform>
            <numerusform>%1: %n runs</numerusform>
        </translation>
    </message>
    <message>
        <source>, фиктивных %1</source>
        <translation>, dummy %1</translation>
    </message>
    <message>
        <source>Файлы после неё:</source>
        <translation>The files after it:</translation>
    </message>
    <message>
        <source>Данные после сортировки: %1</source>
        <translation>Data after the sort: %1</translation>
    </message>
    <message>
        <source>Больше %1 значений: после каждой фазы длины серий каждого файла (серий × значений)</source>
        <translation>More than %1 values: after each phase each file&apos;s runs&apos; lengths (runs × values)</translation>
    </message>
    <message>
        <source>Данные до сортировки: серии %1</source>
        <translation>Data before the sort: runs %1</translation>
    </message>
    <message>
        <source>Данные после сортировки: серии %1</source>
        <translation>Data after the sort: runs %1</translation>
    </message>
</context>
<context>
    <name>StepNarration</name>
    <message numerus="yes">
        <source>Распределение · %n серий · вызов %1 из %2</source>
        <translation>
            <numerusform>Distribution · %n run · call %1 of %2</numerusform>
            <numerusform>Distribution · %n runs · call %1 of %2</numerusform>
        </translation>
    </message>
    <message>
        <source>Копирование в %1 · вызов %2 из %3</source>
        <translation>Copy to %1 · call %2 of %3</translation>
    </message>
    <message numerus="yes">
        <source>Фаза %1 из %2 · %n серий · вызов %3 из %4</source>
        <translation>
            <numerusform>Phase %1 of %2 · %n run · call %3 of %4</numerusform>
            <numerusform>Phase %1 of %2 · %n runs · call %3 of %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Проход %1 из %2 · %n серий · вызов %3 из %4</source>
        <translation>
            <numerusform>Pass %1 of %2 · %n run · call %3 of %4</numerusform>
            <numerusform>Pass %1 of %2 · %n runs · call %3 of %4</numerusform>
        </translation>
    </message>
    <message>
        <source>Проход %1 из %2 · длина серии %3 · вызов %4 из %5</source>
        <translation>Pass %1 of %2 · run length %3 · call %4 of %5</translation>
    </message>
    <message>
        <source> · память M = %1, четверть значений</source>
        <translation> · memory M = %1, a quarter of the values</translation>
    </message>
    <message>
        <source>Распределение</source>
        <translation>Distribution</translation>
    </message>
    <message>
        <source>Копирование</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Слияние</source>
        <translation>Merge</translation>
    </message>
    <message numerus="yes">
        <source>блок из %n значений: %1</source>
        <translation>
            <numerusform>a block of %n values: %1</numerusform>
            <numerusform>a block of %n values: %1</numerusform>
        </translation>
    </message>
    <message>
        <source>%1: %2 прочитан до конца</source>
        <translation>%1: %2 read to its end</translation>
    </message>
    <message>
        <source>%1: %2 из %3, серии %4–%5</source>
        <translation>%1: %2 from %3, runs %4–%5</translation>
    </message>
    <message>
        <source>%1: %2 из %3, серия %4</source>
        <translation>%1: %2 from %3, run %4</translation>
    </message>
    <message>
        <source>%1: прочитан %2 из %3</source>
        <translation>%1: read %2 from %3</translation>
    </message>
    <message>
        <source>%1: прочитано %2 из %3</source>
        <translation>%1: read %2 from %3</translation>
    </message>
    <message>
        <source>%1: %2 → %3, серии %4–%5</source>
        <translation>%1: %2 → %3, runs %4–%5</translation>
    </message>
    <message>
        <source>%1: %2 → %3, серия %4</source>
        <translation>%1: %2 → %3, run %4</translation>
    </message>
    <message>
        <source>%1: %2 из %3 → %4</source>
        <translation>%1: %2 from %3 → %4</translation>
    </message>
    <message>
        <source>%1: %2 → %3</source>
        <translation>%1: %2 → %3</translation>
    </message>
    <message>
        <source>%1 … %2</source>
        <translation>%1 … %2</translation>
    </message>
    <message>
        <source>%1 очищены</source>
        <translation>%1 emptied</translation>
    </message>
    <message>
        <source>%1 с начала</source>
        <translation>%1 from the start</translation>
    </message>
    <message>
        <source>%1 очищен</source>
        <translation>%1 emptied</translation>
    </message>
    <message>
        <source>%1 с позиции %2</source>
        <translation>%1 from position %2</translation>
    </message>
    <message>
        <source>Перед сортировкой: данные в %1</source>
        <translation>Before the sort: the data in %1</translation>
    </message>
    <message numerus="yes">
        <source>Сортировка в памяти: %n значений</source>
        <translation>
            <numerusform>Sorting in memory, values: %n</numerusform>
            <numerusform>Sorting in memory, values: %n</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 и %2</source>
        <translation>%1 and %2</translation>
    </message>
    <message>
        <source>уровень %1: %2 серий, фиктивных %3</source>
        <translation>level %1: %2 runs, dummy %3</translation>
    </message>
    <message>
        <source>Перед сортировкой</source>
        <translation>Before the sort</translation>
    </message>
    <message>
        <source>Распределение, %1</source>
        <translation>Distribution, %1</translation>
    </message>
    <message>
        <source>Фаза %1 из %2</source>
        <translation>Phase %1 of %2</translation>
    </message>
    <message>
        <source>Проход %1 из %2</source>
        <translation>Pass %1 of %2</translation>
    </message>
    <message>
        <source>Копирование в %1</source>
        <translation>Copy to %1</translation>
    </message>
    <message numerus="yes">
        <source>%1 · %n серий и %2 фиктивных · вызов %3 из %4</source>
        <translation>
            <numerusform>%1 · %n run and %2 dummy ones · call %3 of %4</numerusform>
            <numerusform>%1 · %n runs and %2 dummy ones · call %3 of %4</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Распределение, %1 · %n серий · вызов %2 из %3</source>
        <translation>
            <numerusform>Distribution, %1 · %n run · call %2 of %3</numerusform>
            <numerusform>Distribution, %1 · %n runs · call %2 of %3</numerusform>
        </translation>
    </message>
    <message>
        <source>%1-путевое слияние</source>
        <translation>%1-way merge</translation>
    </message>
    <message>
        <source>%1, недостаёт %2</source>
        <translation>%1, %2 missing</translation>
    </message>
    <message>
        <source>%1 · фиктивные серии: %2</source>
        <translation>%1 · dummy runs: %2</translation>
    </message>
    <message>
        <source>1 из %1</source>
        <translation>1 from %1</translation>
    </message>
    <message>
        <source>Слияние фиктивных серий: %1 → фиктивная серия на %2</source>
        <translation>Merge of dummy runs: %1 → a dummy run on %2</translation>
    </message>
    <message>
        <source>Конец фазы %1</source>
        <translation>End of phase %1</translation>
    </message>
    <message>
        <source>Конец фазы %1: кончились серии на %2</source>
        <translation>End of phase %1: %2 ran out of runs</translation>
    </message>
    <message>
        <source>%1 · следующая фаза пишет на %2</source>
        <translation>%1 · the next phase writes %2</translation>
    </message>
    <message>
        <source>%1 · одна серия на %2: данные отсортированы</source>
        <translation>%1 · one run on %2: the data are sorted</translation>
    </message>
    <message>
        <source>%1 · одна серия на %2, её копируют в %3</source>
        <translation>%1 · one run on %2, copied to %3</translation>
    </message>
</context>
<context>
    <name>SystemErrors</name>
    <message>
        <source>Операция не позволена</source>
        <translation>Operation not permitted</translation>
    </message>
    <message>
        <source>Нет такого файла или каталога</source>
        <translation>No such file or directory</translation>
    </message>
    <message>
        <source>Прерван системный вызов</source>
        <translation>Interrupted system call</translation>
    </message>
    <message>
        <source>Ошибка ввода-вывода</source>
        <translation>Input/output error</translation>
    </message>
    <message>
        <source>Нет такого устройства или адреса</source>
        <translation>No such device or address</translation>
    </message>
    <message>
        <source>Неправильный дескриптор файла</source>
        <translation>Bad file descriptor</translation>
    </message>
    <message>
        <source>Ресурс временно недоступен</source>
        <translation>Resource temporarily unavailable</translation>
    </message>
    <message>
        <source>Невозможно выделить память</source>
        <translation>Cannot allocate memory</translation>
    </message>
    <message>
        <source>Отказано в доступе</source>
        <translation>Permission denied</translation>
    </message>
    <message>
        <source>Устройство или ресурс занято</source>
        <translation>Device or resource busy</translation>
    </message>
    <message>
        <source>Файл существует</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>Неверная ссылка между устройствами</source>
        <translation>Invalid cross-device link</translation>
    </message>
    <message>
        <source>Нет такого устройства</source>
        <translation>No such device</translation>
    </message>
    <message>
        <source>Это не каталог</source>
        <translation>Not a directory</translation>
    </message>
    <message>
        <source>Это каталог</source>
        <translation>Is a directory</translation>
    </message>
    <message>
        <source>Недопустимый аргумент</source>
        <translation>Invalid argument</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов в системе</source>
        <translation>Too many open files in system</translation>
    </message>
    <message>
        <source>Слишком много открытых файлов</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Текстовый файл занят</source>
        <translation>Text file busy</translation>
    </message>
    <message>
        <source>Файл слишком велик</source>
        <translation>File too large</translation>
    </message>
    <message>
        <source>На устройстве не осталось свободного места</source>
        <translation>No space left on device</translation>
    </message>
    <message>
        <source>Недопустимое смещение</source>
        <translation>Illegal seek</translation>
    </message>
    <message>
        <source>Файловая система доступна только для чтения</source>
        <translation>Read-only file system</translation>
    </message>
    <message>
        <source>Слишком много ссылок</source>
        <translation>Too many links</translation>
    </message>
    <message>
        <source>Слишком длинное имя файла</source>
        <translation>File name too long</translation>
    </message>
    <message>
        <source>Каталог не пуст</source>
        <translation>Directory not empty</translation>
    </message>
    <message>
        <source>Слишком много уровней символьных ссылок</source>
        <translation>Too many levels of symbolic links</translation>
    </message>
    <message>
        <source>Значение слишком велико для этого типа данных</source>
        <translation>Value too large for defined data type</translation>
    </message>
    <message>
        <source>Недопустимая или неполная многобайтовая последовательность</source>
        <translation>Invalid or incomplete multibyte or wide character</translation>
    </message>
    <message>
        <source>Устаревший дескриптор файла</source>
        <translation>Stale file handle</translation>
    </message>
    <message>
        <source>Превышена дисковая квота</source>
        <translation>Disk quota exceeded</translation>
    </message>
</context>
<context>
    <name>TChart</name>
    <message>
        <source>Не удалось сохранить график в файл</source>
        <translation>Could not save the chart to the file</translation>
    </message>
</context>
<context>
    <name>TFormKelvaro</name>
    <message>
        <source>Быстрая сортировка</source>
        <translation>External merge sort</translation>
    </message>
    <message>
        <source>Копировать таблицу</source>
        <translation>Copy table</translation>
    </message>
    <message>
        <source>Сохранить таблицу в CSV…</source>
        <translation>Save table as CSV…</translation>
    </message>
    <message>
        <source>Логарифмическая шкала</source>
        <translation>Logarithmic scale</translation>
    </message>
    <message>
        <source>Показать всё</source>
        <translation>Show all</translation>
    </message>
    <message>
        <source>Показывать</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>Быстрая сортировка. Серия испытаний.</source>
        <translation>External merge sort. A series of tests.</translation>
    </message>
    <message>
        <source>Количество данных</source>
        <translation>Number of values</translation>
    </message>
    <message>
        <source>Сохранить график в файл BMP</source>
        <translation>Save the chart as a BMP file</translation>
    </message>
    <message>
        <source>Шаг тестов</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>Количество тестов</source>
        <translation>Number of tests</translation>
    </message>
    <message>
        <source>Включить анимацию</source>
        <translation>Enable animation</translation>
    </message>
    <message>
        <source>Худший вариант</source>
        <translation>Worst case</translation>
    </message>
    <message>
        <source>Начать тест</source>
        <translation>Start test</translation>
    </message>
    <message>
        <source>Остановить</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Количество операций: %1</source>
        <translation>Number of passes: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить таблицу в файл</source>
        <translation>Could not save the table to the file</translation>
    </message>
    <message>
        <source>CSV (*.csv)</source>
        <translation>CSV (*.csv)</translation>
    </message>
    <message>
        <source>Испытания.csv</source>
        <translation>Tests.csv</translation>
    </message>
    <message>
        <source>Оставлять прошлые серии</source>
        <translation>Keep earlier series</translation>
    </message>
    <message>
        <source>Метод сортировки…</source>
        <translation>Sort method…</translation>
    </message>
    <message>
        <source>Ход сортировки…</source>
        <translation>Sort step by step…</translation>
    </message>
    <message>
        <source>Сохранить отчёт…</source>
        <translation>Save report…</translation>
    </message>
    <message>
        <source>Печать…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>PDF (*.pdf)</source>
        <translation>PDF (*.pdf)</translation>
    </message>
    <message>
        <source>Отчёт.pdf</source>
        <translation>Report.pdf</translation>
    </message>
    <message>
        <source>Не удалось напечатать отчёт</source>
        <translation>Could not print the report</translation>
    </message>
    <message>
        <source>Отчёт о серии испытаний</source>
        <translation>Report of a series of tests</translation>
    </message>
    <message>
        <source>Фазы последнего теста…</source>
        <translation>Last test&apos;s phases…</translation>
    </message>
    <message>
        <source>Последний тест: n = %1, %2</source>
        <translation>Last test: n = %1, %2</translation>
    </message>
</context>
<context>
    <name>TMethodDialog</name>
    <message>
        <source>Метод сортировки</source>
        <translation>Sort method</translation>
    </message>
    <message>
        <source>Путей слияния</source>
        <translation>Merge ways</translation>
    </message>
    <message>
        <source>Начальные серии</source>
        <translation>Initial runs</translation>
    </message>
    <message>
        <source>Память, значений</source>
        <translation>Memory, values</translation>
    </message>
    <message>
        <source>Блок, значений</source>
        <translation>Block, values</translation>
    </message>
    <message>
        <source>%1: введите число от %2 до %3</source>
        <translation>%1: enter a number from %2 to %3</translation>
    </message>
    <message>
        <source>Данные</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>из часов</source>
        <translation>from the clock</translation>
    </message>
    <message>
        <source>Начальное число</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>Схема слияния</source>
        <translation>Merge scheme</translation>
    </message>
    <message>
        <source>Буферы и файлы</source>
        <translation>Buffers and files</translation>
    </message>
    <message>
        <source>Пути и память из буферов</source>
        <translation>Ways and memory from the buffers</translation>
    </message>
    <message>
        <source>Буферов</source>
        <translation>Buffers</translation>
    </message>
    <message>
        <source>Мимо кэша страниц</source>
        <translation>Past the page cache</translation>
    </message>
    <message>
        <source>Модель диска</source>
        <translation>Disk model</translation>
    </message>
    <message>
        <source>Жёсткий диск</source>
        <translation>Hard disk</translation>
    </message>
    <message>
        <source>Твердотельный накопитель</source>
        <translation>Solid-state drive</translation>
    </message>
    <message>
        <source>Позиционирование, мс</source>
        <translation>Positioning, ms</translation>
    </message>
    <message>
        <source>Пропускная способность, МБ/с</source>
        <translation>Bandwidth, MB/s</translation>
    </message>
    <message>
        <source>Вызов, мкс</source>
        <translation>Call, µs</translation>
    </message>
    <message>
        <source>Потоков</source>
        <translation>Threads</translation>
    </message>
</context>
<context>
    <name>TRunThread</name>
    <message>
        <source>Не удалось запустить поток испытаний: %1</source>
        <translation>Could not start the thread that runs the tests: %1</translation>
    </message>
    <message>
        <source>Файл данных не открыт</source>
        <translation>The data file is not open</translation>
    </message>
</context>
<context>
    <name>TSavePictureDialog</name>
    <message>
        <source>График.bmp</source>
        <translation>Chart.bmp</translation>
    </message>
    <message>
        <source>Рисунок PNG (*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>Векторный рисунок SVG (*.svg)</source>
        <translation>SVG vector picture (*.svg)</translation>
    </message>
    <message>
        <source>Документ PDF (*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>Рисунок BMP (*.bmp)</source>
        <translation>Bitmap file (*.bmp)</translation>
    </message>
</context>
<context>
    <name>TSortStepView</name>
    <message>
        <source>размер %1</source>
        <translation>size %1</translation>
    </message>
    <message>
        <source>серии</source>
        <translation>runs</translation>
    </message>
    <message>
        <source>ещё не записано слиянием</source>
        <translation>not yet written by the merge</translation>
    </message>
    <message>
        <source>перемещено</source>
        <translation>moved</translation>
    </message>
    <message>
        <source>в руке (прочитано, не записано)</source>
        <translation>in hand (read, not yet written)</translation>
    </message>
    <message>
        <source>позиция</source>
        <translation>position</translation>
    </message>
    <message>
        <source>Память</source>
        <translation>Memory</translation>
    </message>
    <message>
        <source>ещё не записано</source>
        <translation>not written yet</translation>
    </message>
    <message>
        <source>в руке %1</source>
        <translation>%1 in hand</translation>
    </message>
    <message>
        <source>запись, размер %1</source>
        <translation>written, size %1</translation>
    </message>
    <message>
        <source>, фиктивных %1</source>
        <translation>, dummy %1</translation>
    </message>
    <message>
        <source>в руке %1 + %2</source>
        <translation>in hand %1 + %2</translation>
    </message>
    <message>
        <source>в руке, следующая серия</source>
        <translation>in hand, the next run</translation>
    </message>
    <message>
        <source>осталось серий: %1</source>
        <translation>runs left: %1</translation>
    </message>
</context>
<context>
    <name>TSortStepWindow</name>
    <message>
        <source>Ход сортировки</source>
        <translation>Sort step by step</translation>
    </message>
    <message>
        <source>Значений</source>
        <translation>Values</translation>
    </message>
    <message>
        <source>Новые данные</source>
        <translation>New data</translation>
    </message>
    <message>
        <source>Сохранить картинку…</source>
        <translation>Save picture…</translation>
    </message>
    <message>
        <source>В начало (Home)</source>
        <translation>To the start (Home)</translation>
    </message>
    <message>
        <source>К началу прохода (PageUp)</source>
        <translation>To the start of the pass (PageUp)</translation>
    </message>
    <message>
        <source>Вызов назад (←)</source>
        <translation>One call back (←)</translation>
    </message>
    <message>
        <source>Пуск и пауза (пробел)</source>
        <translation>Play and pause (Space)</translation>
    </message>
    <message>
        <source>Вызов вперёд (→)</source>
        <translation>One call forward (→)</translation>
    </message>
    <message>
        <source>К следующему проходу (PageDown)</source>
        <translation>To the next pass (PageDown)</translation>
    </message>
    <message>
        <source>В конец (End)</source>
        <translation>To the end (End)</translation>
    </message>
    <message>
        <source>Скорость</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>Не удалось создать временную папку: %1</source>
        <translation>Could not create a temporary folder: %1</translation>
    </message>
    <message>
        <source>Не удалось сохранить картинку в файл</source>
        <translation>Could not save the picture to the file</translation>
    </message>
    <message>
        <source>PNG или BMP (*.png *.bmp)</source>
        <translation>PNG or BMP (*.png *.bmp)</translation>
    </message>
    <message>
        <source>Ход сортировки.png</source>
        <translation>Sort step by step.png</translation>
    </message>
    <message>
        <source>Ход сортировки — %1</source>
        <translation>Sort step by step — %1</translation>
    </message>
    <message numerus="yes">
        <source>%n вызовов/с</source>
        <translation>
            <numerusform>%n call/s</numerusform>
            <numerusform>%n calls/s</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 вызова/с</source>
        <translation>%1 calls/s</translation>
    </message>
    <message>
        <source>%1 &quot;%2&quot;: формат «%3» не поддерживается, выберите .png, .bmp или .jpg</source>
        <translation>%1 &quot;%2&quot;: the format “%3” is not supported; choose .png, .bmp or .jpg</translation>
    </message>
    <message>
        <source> · пошаговый показ идёт в одном потоке</source>
        <translation> · the step-through replay runs on one thread</translation>
    </message>
    <message>
        <source>Сохранить ход…</source>
        <translation>Save the trace…</translation>
    </message>
    <message>
        <source>Весь ход сортировки текстом: шаги и файлы после каждой фазы</source>
        <translation>The whole sort as text: its steps and the files after each phase</translation>
    </message>
    <message>
        <source>Не удалось сохранить ход сортировки в файл</source>
        <translation>Could not save the trace to the file</translation>
    </message>
    <message>
        <source>Текст (*.txt)</source>
        <translation>Text (*.txt)</translation>
    </message>
    <message>
        <source>Ход сортировки.txt</source>
        <translation>Sort step by step.txt</translation>
    </message>
</context>
<context>
    <name>kelvaro</name>
    <message>
        <source>Не удалось создать файл &quot;%1&quot;: %2</source>
        <translation>Could not create the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка чтения файла &quot;%1&quot;: %2</source>
        <translation>Could not read the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка записи в файл &quot;%1&quot;: %2</source>
        <translation>Could not write to the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось изменить размер файла &quot;%1&quot;: %2</source>
        <translation>Could not change the size of the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Не удалось узнать размер файла &quot;%1&quot;: %2</source>
        <translation>Could not find out the size of the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка перемещения по файлу &quot;%1&quot;: %2</source>
        <translation>Could not move to a place in the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Ошибка файла &quot;%1&quot;: %2</source>
        <translation>Error in the file &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>файл используется другим процессом</source>
        <translation>another process is using the file</translation>
    </message>
    <message>
        <source>файл оказался короче, чем ожидалось</source>
        <translation>the file is shorter than expected</translation>
    </message>
    <message>
        <source>файл принял меньше 4 байт</source>
        <translation>the file took fewer than 4 bytes</translation>
    </message>
    <message>
        <source>Шаг тестов (%1), умноженный на количество тестов (%2), не помещается в 32-битное целое число: уменьшите шаг или количество тестов</source>
        <translation>The step (%1) times the number of tests (%2) does not fit in a 32-bit integer: make the step or the number of tests smaller</translation>
    </message>
    <message>
        <source>Сортировка выполняется только через два временных файла, запрошено %1</source>
        <translation>The sort works only through two temporary files; %1 were asked for</translation>
    </message>
    <message>
        <source>Не хватает памяти на %1 значений для начальных серий (%2 байт)</source>
        <translation>Not enough memory for %1 values of the initial runs (%2 bytes)</translation>
    </message>
    <message>
        <source>Число путей слияния должно быть от %1 до %2, задано %3</source>
        <translation>The number of merge ways must be from %1 to %2, not %3</translation>
    </message>
    <message>
        <source>Память, значений, должно быть от %1 до %2, задано %3</source>
        <translation>Memory, values, must be from %1 to %2, not %3</translation>
    </message>
    <message>
        <source>Блок, значений, должно быть от %1 до %2, задано %3</source>
        <translation>Block, values, must be from %1 to %2, not %3</translation>
    </message>
    <message>
        <source>Неизвестный способ образования начальных серий</source>
        <translation>Unknown way of forming the initial runs</translation>
    </message>
    <message>
        <source>на месте файла программы символическая ссылка, программа не пишет по ней</source>
        <translation>a symbolic link stands in the place of the program&apos;s file, and the program does not write through it</translation>
    </message>
    <message>
        <source>Неизвестная схема слияния</source>
        <translation>Unknown merge scheme</translation>
    </message>
    <message>
        <source>Файл %1 изменён извне во время сортировки: записано %2 байт, в файле %3 байт</source>
        <translation>File %1 was changed from outside during the sort: %2 bytes written, %3 bytes in the file</translation>
    </message>
    <message>
        <source>Файл данных %1 удалён или заменён извне во время сортировки</source>
        <translation>The data file %1 was removed or replaced from outside during the sort</translation>
    </message>
    <message>
        <source>Буферов должно быть от %1 до %2, задано %3</source>
        <translation>Buffers must be %1 to %2, %3 given</translation>
    </message>
    <message>
        <source>Пути и память заданы буферами: %1 пути и %2 значений памяти</source>
        <translation>The ways and memory are given by the buffers: %1 ways and %2 values of memory</translation>
    </message>
    <message>
        <source>Мимо кэша страниц: файлы читаются и пишутся с O_DIRECT</source>
        <translation>Past the page cache: the files are read and written with O_DIRECT</translation>
    </message>
    <message>
        <source>Мимо кэша страниц: O_DIRECT не принят (его не берёт файловая система или блок не кратен её выравниванию), страницы файлов сбрасываются из кэша после каждой фазы</source>
        <translation>Past the page cache: O_DIRECT not taken (the file system takes none, or the block is no multiple of its alignment); the files&apos; pages are dropped from the cache after each phase</translation>
    </message>
    <message>
        <source>Потоков должно быть от %1 до %2, задано %3</source>
        <translation>Threads must be %1 to %2, %3 given</translation>
    </message>
</context>
<context>
    <name>main</name>
    <message>
        <source>kelvaro: нужен графический дисплей (X11 или Wayland)</source>
        <translation>kelvaro: needs a graphical display (X11 or Wayland)</translation>
    </message>
</context>
</TS>
