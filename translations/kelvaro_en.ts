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
        <source>Испытания внешней сортировки без окна: тест i заполняет файл TestFile.txt в текущей папке значениями числом шаг·i и сортирует его, строка журнала на тест.</source>
        <translation>Tests of an external sort with no window: test i fills the file TestFile.txt in the current folder with step·i values and sorts it, one log line a test.</translation>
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
